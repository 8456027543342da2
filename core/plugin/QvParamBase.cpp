#include "QvParamBase.h"

QvParamBase::QvParamBase()
    : table (std::make_unique<QvParamTable>())
{
    for (int t = 0; t < QvParamTable::kNumTracks; ++t)
    {
        noteIndexOfTrack[(size_t) t] = 137 + QvParamTable::kRowsPerTrack * t;
        instrumentNames[(size_t) t] = "---";
    }

    scaleOfIndex.ensureStorageAllocated (QvParamTable::kNumParameters);
    for (int i = 0; i < QvParamTable::kNumParameters; ++i)
        scaleOfIndex.add (table->getRangeEnd (i));
}

QvParamBase::~QvParamBase()
{
    stopTimer (kTimerUndoTransaction);
    stopTimer (kTimerParameterQueue);
    stopTimer (kTimerPresetModified);
}

void QvParamBase::createParameters()
{
    jassert (valueTreeState != nullptr);
    auto& state = *valueTreeState;

    parameterIds.clearQuick();
    parameterIds.ensureStorageAllocated (QvParamTable::kNumParameters);

    for (int i = 0; i < QvParamTable::kNumParameters; ++i)
    {
        const auto& id = table->getId (i);
        const auto& name = table->getName (i);

        auto attributes = juce::AudioProcessorValueTreeStateParameterAttributes()
                              .withLabel (name)
                              .withMeta (false)
                              .withAutomatable (false)
                              .withDiscrete (false)
                              .withCategory (juce::AudioProcessorParameter::genericParameter);

        state.createAndAddParameter (std::make_unique<juce::AudioProcessorValueTreeState::Parameter> (
            juce::ParameterID { id, 1 }, name, table->getRange (i), table->getDefault (i), std::move (attributes)));

        state.addParameterListener (id, this);
        parameterIds.add (id);
        parameterChanged (id, table->getDefault (i));
    }

    state.state = juce::ValueTree ("QVWOBFREE");
}

void QvParamBase::setParameterByIndex (int index, float normalisedValue)
{
    if (! juce::isPositiveAndBelow (index, QvParamTable::kNumParameters) || ! std::isfinite (normalisedValue))
        return;

    const float value = juce::jlimit (0.0f, 1.0f, normalisedValue) * scaleOfIndex.getUnchecked (index);
    valueTreeState->getParameterAsValue (parameterIds[index]).setValue (value);
}

float QvParamBase::getParameterByIndex (int index) const
{
    if (! juce::isPositiveAndBelow (index, QvParamTable::kNumParameters))
        return 0.0f;

    if (auto* p = valueTreeState->getParameter (parameterIds[index]))
        return p->getValue();

    return 0.0f;
}

void QvParamBase::applySolo (int, float) {}
void QvParamBase::recallGlobalTrackSnapshot (int) {}
void QvParamBase::recallTrackSnapshot (int, int) {}
void QvParamBase::recallChainerSnapshot (int, int) {}

void QvParamBase::undo()
{
    if (undoManager.canUndo())
        undoManager.undo();
}

void QvParamBase::redo()
{
    if (undoManager.canRedo())
        undoManager.redo();
}

void QvParamBase::initializeAllParameters()
{
    for (int i = 0; i < QvParamTable::kNumParameters; ++i)
    {
        // The output notes of the played tracks are the user's kit, not part of the pattern.
        if (i == noteIndexOfTrack[0] || i == noteIndexOfTrack[1] || i == noteIndexOfTrack[2])
            continue;

        if (auto* p = valueTreeState->getParameter (parameterIds[i]))
            valueTreeState->getParameterAsValue (parameterIds[i])
                .setValue (p->getDefaultValue() * scaleOfIndex.getUnchecked (i));
    }
}
