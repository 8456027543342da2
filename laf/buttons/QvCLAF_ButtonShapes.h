#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Shapes the button look-and-feels draw in place of some texts, and the body they share. None of
// them keeps any state.

// An open arrowhead for ">" (or "<" when mirrored), sized from the area but placed from the
// component's origin; the mirror axis is the area's centre. Strokes in the current colour.
void drawDirectionTriangle (juce::Graphics& g, const juce::Rectangle<float>& area, bool mirrored);

// The solid downward triangle drawn for the text "tri".
void drawSetAllGlyph (juce::Graphics& g, juce::TextButton& button);

// The rounded body of a w x h button at (0.5, 0.5); a corner stays square where the button is
// connected on either edge meeting there.
juce::Path makeButtonBodyPath (const juce::Button& button, float w, float h);

// A stroke of the given thickness with mitred joints and butt ends.
juce::PathStrokeType buttonStroke (float thickness);

// The idle-transparent background of the randomise and clear buttons.
void drawRndRstBackground (juce::Graphics& g, juce::Button& button, bool highlighted, bool down);

// The button's text fitted into the area: centred, one line, squeezed to 0.3 at most.
void drawFittedButtonText (juce::Graphics& g, const juce::Button& button, juce::Rectangle<int> area);
