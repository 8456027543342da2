/*
 * Builds the swing strip: a number box tied to the swg_amt parameter and the eight-switch row tied
 * to its per-track parameters. calcLayout lays out the areas left to right: the "Swing" caption,
 * the amount box, the switch caption and the switch row, all derived from the caption area's
 * height and fractions of the width. paint draws the two captions into their areas, and resized
 * places the two child widgets.
 */
#include "QvWOB_SwingPanel.h"

#include "editor/common/QvLayoutRules.h"
#include "editor/common/QvLookAndFeelReset.h"
#include "editor/common/QvWidgetSetup.h"
#include "laf/QvCLAF_Base.h"

QvWOB_SwingPanel::QvWOB_SwingPanel (juce::AudioProcessorValueTreeState& state)
{
    addAndMakeVisible (amountBox);
    QvWidgetSetup::setupNumberBox (amountBox, &numberBoxLook);
    amountBox.setName ("swing");
    // One parameter change per drag, at release.
    amountBox.setChangeNotificationOnlyOnRelease (true);
    amountBox.setTooltip ("swing amount");
    amountBox.setColour (juce::Slider::backgroundColourId, juce::Colour (0xff030303));
    amountBox.setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0xaacccccc));
    amountBox.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xfff5f5f5));
    // Created after the box has been fully styled, so the attachment works on a box that is
    // already set up.
    amountAttachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (state, "swg_amt", amountBox);

    addAndMakeVisible (toggleRow);
    // The switch row makes its own eight attachments.
    toggleRow.attachToParameters (state);

    setOpaque (true);
}

QvWOB_SwingPanel::~QvWOB_SwingPanel()
{
    // The attachment is released first, while the box it listens to still exists.
    amountAttachment.reset();
    QvLookAndFeelReset::clear ({ &amountBox });
}

void QvWOB_SwingPanel::calcLayout()
{
    const int w = getWidth();
    const int h = getHeight();
    const auto fw = (float) w;
    const auto fh = (float) h;

    localArea = getLocalBounds();
    // For 600 x 60: g = 5 and right = 78, so captionArea = {5, 5, 73, 50}; v = 3 and h3 = 18, so
    // amountArea = {96, 8, 67, 44}.
    const int g = juce::jmax (1, juce::roundToInt (0.08f * fh));
    const int right = (int) (0.13f * fw);
    captionArea = { juce::jmin (g, right), g, juce::jmax (0, right - g), juce::jmax (0, h - 2 * g) };

    const int v = juce::jmax (1, juce::roundToInt (0.05f * fh));
    const int h3 = juce::jmax (1, juce::roundToInt (0.03f * fw));
    amountArea = { captionArea.getRight() + h3, captionArea.getY() + v,
                   juce::jmax (0, captionArea.getWidth() - 2 * v), juce::jmax (0, captionArea.getHeight() - 2 * v) };

    // Continuing the example, rowCaptionArea = {193, 5, 150, 50}, then left = 361 and rowRight =
    // 588, giving rowArea = {361, 6, 227, 48}.
    rowCaptionArea = { amountArea.getRight() + juce::jmax (1, juce::roundToInt (0.05f * fw)), captionArea.getY(),
                       juce::jmax (0, (int) (0.25f * fw)), captionArea.getHeight() };

    const int left = rowCaptionArea.getRight() + h3;
    const int rowRight = (int) (0.98f * fw);
    rowArea = { juce::jmin (left, rowRight), captionArea.getY() + 1, juce::jmax (0, rowRight - left),
                juce::jmax (0, captionArea.getHeight() - 2) };
}

void QvWOB_SwingPanel::resized()
{
    calcLayout();
    amountBox.setBounds (amountArea);
    toggleRow.setBounds (rowArea);
}

void QvWOB_SwingPanel::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff030303));
    g.setColour (juce::Colour (0xff858585));
    // The font height comes from the caption area's height, so text size follows the strip's
    // height.
    g.setFont (QvCLAF_Base::kitFont ("Exo2 Medium", QvCLAF_Base::pointHeight (0.65f, captionArea.getHeight(), QvCLAF_Base::PointForm::truncated)));
    g.drawFittedText ("Swing", captionArea, juce::Justification::centred, 1, 0.3f);
    g.drawFittedText ("Swing > Trk On/Off", rowCaptionArea, juce::Justification::centred, 1, 0.3f);
}
