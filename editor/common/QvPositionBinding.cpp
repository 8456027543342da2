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
    value.referTo (source);
    bound = true;
}

int QvPositionBinding::getInt() const
{
    return static_cast<int> (value.getValue());
}
