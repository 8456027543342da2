/*
 * Publishes only written positions whose value changed, so Value listeners hear nothing on
 * repeats.
 */
#include "QvWOB_PublishedPosition.h"

void QvWOB_PublishedPosition::publish()
{
    const int now = read();
    if (now == kUnwritten || now == lastPublished)
        return;

    lastPublished = now;
    value = now;
}
