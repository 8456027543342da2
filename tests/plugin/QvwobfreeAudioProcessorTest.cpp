/*
 * Checks the processor as a host meets it. The tests cover its fixed answers to host queries, its
 * parameters built from the table, the bus layouts it accepts, and how `prepareToPlay` and
 * `processBlock` keep the sample rate and block size. They also check that its audio out is silent
 * and that input MIDI does not come out. Normalised parameter access, undo grouping with the
 * preset-name mark, and fallback position values follow. Timer-driven work is run through
 * `settleTimers` before its effects are checked.
 */
#include <gtest/gtest.h>

#include "core/plugin/QvwobfreeAudioProcessor.h"
#include "tests/common/MessagePump.h"
#include "tests/common/ProcessorTimers.h"

namespace
{
    using qvtest::pumpMessages;
    using qvtest::settleTimers;

    // Every sample is 0.5, so a block the processor left untouched would show a nonzero magnitude;
    // a zero magnitude proves the processor cleared it.
    juce::AudioBuffer<float> noisyBuffer (int channels, int samples)
    {
        juce::AudioBuffer<float> b (channels, samples);
        for (int ch = 0; ch < channels; ++ch)
            for (int i = 0; i < samples; ++i)
                b.setSample (ch, i, 0.5f);
        return b;
    }
}

TEST (QvwobfreeAudioProcessor, AnswersToTheHost)
{
    QvwobfreeAudioProcessor p;
    EXPECT_EQ (p.getName(), juce::String ("QV-WOB free"));
    EXPECT_EQ (p.getNumPrograms(), 1);
    EXPECT_EQ (p.getCurrentProgram(), 0);
    EXPECT_EQ (p.getProgramName (0), juce::String());
    EXPECT_EQ (p.getTailLengthSeconds(), 0.0);
    EXPECT_TRUE (p.acceptsMidi());
    EXPECT_TRUE (p.producesMidi());
    EXPECT_FALSE (p.isMidiEffect());
    EXPECT_TRUE (p.hasEditor());
    // No input channels and one stereo output bus named "Output".
    EXPECT_EQ (p.getTotalNumInputChannels(), 0);
    EXPECT_EQ (p.getTotalNumOutputChannels(), 2);
    EXPECT_EQ (p.getBus (false, 0)->getName(), juce::String ("Output"));
}

TEST (QvwobfreeAudioProcessor, ParametersFollowTheTableAndAreNotAutomatable)
{
    QvwobfreeAudioProcessor p;
    const auto& params = p.getParameters();
    ASSERT_EQ (params.size(), 1439);

    for (int i = 0; i < params.size(); ++i)
    {
        // Every parameter must be a `RangedAudioParameter`; the assertion stops the test at the
        // first one that is not. The label is expected to equal the name.
        auto* rp = dynamic_cast<juce::RangedAudioParameter*> (params[i]);
        ASSERT_NE (rp, nullptr);
        EXPECT_EQ (rp->paramID, p.getTable().getId (i)) << i;
        EXPECT_EQ (rp->getName (100), p.getTable().getName (i)) << i;
        EXPECT_EQ (rp->getLabel(), p.getTable().getName (i)) << i;
        EXPECT_FALSE (rp->isAutomatable()) << i;
        EXPECT_FALSE (rp->isMetaParameter()) << i;
        EXPECT_FALSE (rp->isDiscrete()) << i;
        // Values are held normalised; `convertFrom0to1` maps the stored value back to the table's
        // plain default.
        EXPECT_FLOAT_EQ (rp->convertFrom0to1 (rp->getValue()), p.getTable().getDefault (i)) << i;
    }

    EXPECT_EQ (p.getValueTreeState().state.getType().toString(), juce::String ("QVWOBFREE"));
}

TEST (QvwobfreeAudioProcessor, BusLayouts)
{
    using CS = juce::AudioChannelSet;
    struct Case { CS in; CS out; bool ok; };
    // Only a disabled input with a stereo output is accepted. A mono or 5.1 output, or any input
    // channels, is refused.
    const Case cases[] = {
        { CS::disabled(), CS::stereo(), true },
        { CS::disabled(), CS::mono(), false },
        { CS::mono(), CS::stereo(), false },
        { CS::stereo(), CS::stereo(), false },
        { CS::disabled(), CS::create5point1(), false },
    };

    QvwobfreeAudioProcessor p;
    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.in);
        layout.outputBuses.add (c.out);
        EXPECT_EQ (p.isBusesLayoutSupported (layout), c.ok) << c.in.getDescription() << " -> " << c.out.getDescription();
    }

    // A layout with no input bus is accepted like a disabled one, while a layout with no output
    // bus is refused.
    juce::AudioProcessor::BusesLayout noInputBus;
    noInputBus.outputBuses.add (CS::stereo());
    EXPECT_TRUE (p.isBusesLayoutSupported (noInputBus));

    juce::AudioProcessor::BusesLayout noOutputBus;
    EXPECT_FALSE (p.isBusesLayoutSupported (noOutputBus));
}

TEST (QvwobfreeAudioProcessor, PrepareKeepsLargestBlockAndIgnoresNonsense)
{
    QvwobfreeAudioProcessor p;
    // The prepared block size only grows: after 512, a call with 64 keeps 512, while the sample
    // rate follows each valid call.
    p.prepareToPlay (48000.0, 512);
    EXPECT_EQ (p.getPreparedSampleRate(), 48000.0);
    EXPECT_EQ (p.getPreparedBlockSize(), 512);

    p.prepareToPlay (44100.0, 64);  // a smaller block keeps the larger one
    EXPECT_EQ (p.getPreparedSampleRate(), 44100.0);
    EXPECT_EQ (p.getPreparedBlockSize(), 512);

    struct Bad { double rate; int block; };
    // NaN, infinite, zero or negative rates and non-positive block sizes leave both stored values
    // at 44100 and 512.
    const Bad bad[] = { { std::nan (""), 1024 }, { std::numeric_limits<double>::infinity(), 1024 },
                        { 0.0, 1024 }, { -48000.0, 1024 }, { 96000.0, 0 }, { 96000.0, -5 } };
    for (const auto& b : bad)
    {
        p.prepareToPlay (b.rate, b.block);
        EXPECT_EQ (p.getPreparedSampleRate(), 44100.0) << b.rate << " " << b.block;
        EXPECT_EQ (p.getPreparedBlockSize(), 512) << b.rate << " " << b.block;
    }
}

TEST (QvwobfreeAudioProcessor, LongerBlockThanPreparedPreparesWithStoredRate)
{
    QvwobfreeAudioProcessor p;
    juce::MidiBuffer midi;

    // Straight after construction nothing is prepared: the first block prepares itself.
    auto first = noisyBuffer (2, 256);
    // Without a `prepareToPlay` call, the first block prepares the processor at 1000 Hz with the
    // block's own size of 256.
    p.processBlock (first, midi);
    EXPECT_EQ (p.getPreparedSampleRate(), 1000.0);
    EXPECT_EQ (p.getPreparedBlockSize(), 256);

    p.prepareToPlay (48000.0, 512);
    auto longer = noisyBuffer (2, 2048);
    // A 2048-sample block after preparing for 512 prepares again with the stored 48000 Hz and the
    // new size.
    p.processBlock (longer, midi);
    EXPECT_EQ (p.getPreparedSampleRate(), 48000.0);
    EXPECT_EQ (p.getPreparedBlockSize(), 2048);
}

// Audio out is silence and MIDI sent in never comes out, whether processing or bypassed.
TEST (QvwobfreeAudioProcessor, SilenceAndNoMidiThrough)
{
    QvwobfreeAudioProcessor p;
    p.prepareToPlay (48000.0, 512);

    // Going back to unbypassed after a bypassed pass checks that normal processing still behaves
    // the same.
    for (const bool bypassed : { false, true, false })
    {
        for (const int n : { 0, 1, 7, 512 })
        {
            // The buffer keeps at least one sample so that n = 0 still has storage; the view
            // exposes only n samples.
            auto buffer = noisyBuffer (2, juce::jmax (1, n));
            juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), 2, n);
            juce::MidiBuffer midi;
            midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
            midi.addEvent (juce::MidiMessage::controllerEvent (1, 7, 10), juce::jmax (0, n - 1));

            if (bypassed)
                p.processBlockBypassed (view, midi);
            else
                p.processBlock (view, midi);

            // The output may hold MIDI the processor makes itself; only the two input events must
            // not come out.
            for (const auto meta : midi)
            {
                const auto m = meta.getMessage();
                EXPECT_FALSE (m.isNoteOn() && m.getNoteNumber() == 60) << "input note echoed, n=" << n;
                EXPECT_FALSE (m.isController() && m.getControllerNumber() == 7) << "input cc echoed, n=" << n;
            }
            EXPECT_EQ (view.getMagnitude (0, n), 0.0f) << "n=" << n;
            if (n == 0)
            {
                EXPECT_TRUE (midi.isEmpty());
            }
        }
    }
}

TEST (QvwobfreeAudioProcessor, SetAndGetByIndexAreNormalised)
{
    QvwobfreeAudioProcessor p;
    // 60 / 127 maps onto the 0 to 127 range of trk1_nt as the raw value 60.
    p.setParameterByIndex (137, 60.0f / 127.0f);  // trk1_nt
    EXPECT_FLOAT_EQ (*p.getValueTreeState().getRawParameterValue ("trk1_nt"), 60.0f);
    EXPECT_NEAR (p.getParameterByIndex (137), 60.0f / 127.0f, 1e-6);

    // A normalised 1.0 maps to the range end, 31, of bc1_siz.
    p.setParameterByIndex (1142, 1.0f);  // bc1_siz
    EXPECT_FLOAT_EQ (*p.getValueTreeState().getRawParameterValue ("bc1_siz"), 31.0f);
}

// A burst of changes closer together than 60 ms is one undo step; the preset name gets its mark.
TEST (QvwobfreeAudioProcessor, BurstIsOneUndoStepAndMarksPresetModified)
{
    QvwobfreeAudioProcessor p;
    // Timers are settled and the history cleared, so the undo steps below come only from the
    // changes this test makes.
    settleTimers (p);
    p.getUndoManager().clearUndoHistory();
    EXPECT_EQ (p.getPresetName(), juce::String ("Preset"));

    // Three changes with no settling between them form one burst and one undo step; the change to
    // index 6 after settling is a second step.
    p.setParameterByIndex (3, 1.0f);
    p.setParameterByIndex (4, 1.0f);
    p.setParameterByIndex (5, 1.0f);
    settleTimers (p);

    EXPECT_EQ (p.getPresetName(), juce::String ("Preset*"));

    p.setParameterByIndex (6, 1.0f);
    settleTimers (p);

    // The first undo reverts only index 6. The second reverts indices 3, 4 and 5 together, and the
    // redo restores them together.
    p.undo();
    EXPECT_EQ (p.getParameterByIndex (6), 0.0f);
    EXPECT_EQ (p.getParameterByIndex (5), 1.0f);

    p.undo();
    for (int i : { 3, 4, 5 })
        EXPECT_EQ (p.getParameterByIndex (i), 0.0f) << i;

    p.redo();
    for (int i : { 3, 4, 5 })
        EXPECT_EQ (p.getParameterByIndex (i), 1.0f) << i;
}

TEST (QvwobfreeAudioProcessor, PositionGettersOutOfRangeGiveFallback)
{
    QvwobfreeAudioProcessor p;
    // The out-of-range indices -1 and 8 both give a value on one shared fallback source, while a
    // valid index 0 gives a different source.
    auto a = p.getSeqBlockPositionValue (-1);
    auto b = p.getChainerPositionValue (8);
    EXPECT_TRUE (a.refersToSameSourceAs (b));
    EXPECT_FALSE (p.getSeqBlockPositionValue (0).refersToSameSourceAs (a));
}
