#include "editor/common/QvPositionBinding.h"

QvPositionBinding::QvPositionBinding (juce::Value::Listener& l) : listener (l)
{
    value.addListener (&listener);
}

QvPositionBinding::~QvPositionBinding()
{
    value.removeListener (&listener);
}

void QvPositionBinding::bind (const juce::Value& source)
{
    // referTo tells its listeners at once; binding is no change of position, so nothing may
    // light before the engine next moves.
    value.removeListener (&listener);
    value.referTo (source);
    value.addListener (&listener);
    bound = true;
}

int QvPositionBinding::getInt() const
{
    return static_cast<int> (value.getValue());
}
