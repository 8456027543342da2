#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "QvParamTable.h"

// The layer between the framework's parameter state and the rest of the program: parameters are set
// and read by table index with normalised values; it also owns the undo history.
class QvParamBase : public juce::MultiTimer,
                    public juce::AudioProcessorValueTreeState::Listener
{
public:
    static constexpr int kTimerUndoTransaction = 0;
    static constexpr int kTimerParameterQueue = 1;
    static constexpr int kTimerPresetModified = 3;

    QvParamBase();
    ~QvParamBase() override;

    void setParameterByIndex (int index, float normalisedValue);
    float getParameterByIndex (int index) const;

    void applySolo (int track, float value);
    void recallGlobalTrackSnapshot (int slot);
    void recallTrackSnapshot (int track, int slot);
    void recallChainerSnapshot (int chainer, int slot);
    void setRandomRange (float range) { randomRange.store (range, std::memory_order_relaxed); }
    float getRandomRange() const { return randomRange.load (std::memory_order_relaxed); }

    void undo();
    void redo();
    void initializeAllParameters();

    juce::AudioProcessorValueTreeState& getValueTreeState() const { return *valueTreeState; }
    juce::UndoManager& getUndoManager() { return undoManager; }
    const QvParamTable& getTable() const { return *table; }
    const juce::StringArray& getParameterIds() const { return parameterIds; }
    const juce::Array<float>& getScaleOfIndex() const { return scaleOfIndex; }

    const juce::String& getInstrumentName (int track) const { return instrumentNames[(size_t) track]; }

    bool isParametersReady() const { return parametersReady.load(); }
    bool isStateLoading() const { return stateLoading.load(); }

    void timerCallback (int) override {}

protected:
    // Creates the framework parameters of every table row in index order, registers this as their
    // listener and hands every default to parameterChanged once.
    void createParameters();

    std::unique_ptr<juce::AudioProcessorValueTreeState> valueTreeState;
    juce::UndoManager undoManager;
    std::unique_ptr<QvParamTable> table;
    juce::StringArray parameterIds;
    juce::Array<float> scaleOfIndex;
    std::atomic<bool> stateLoading { false };
    std::atomic<bool> parametersReady { false };
    std::atomic<float> randomRange { 1.0f };
    std::array<int, QvParamTable::kNumTracks> noteIndexOfTrack {};
    std::array<juce::String, QvParamTable::kNumTracks> instrumentNames;

    JUCE_DECLARE_NON_COPYABLE (QvParamBase)
};
