/*
 * Builds the back-and-forth index tables once per chainer and maps a step counter to a chain index
 * for each direction.
 */
#include "QvWOB_BCV2_StepPosHandler.h"

#include <algorithm>

QvWOB_BCV2_StepPosHandler::QvWOB_BCV2_StepPosHandler()
{
    // Each chainer gets its own seed, so the random direction does not repeat the same order from
    // run to run.
    random.setSeedRandomly();

    for (int s = 0; s < kChainEntries; ++s)
    {
        const int entries = s + 1;

        // For s = 3 (four entries) the length is 6 and the table reads 0,1,2,3,2,1; for s = 0 the
        // length is max(1, 0) = 1 with the single entry 0.
        pingPongLength[s] = std::max (1, 2 * s);
        for (int j = 0; j < pingPongLength[s]; ++j)
            pingPongTable[s][j] = j <= s ? j : 2 * s - j;

        // For s = 3 the length is 8 and the table reads 0,1,2,3,3,2,1,0, so each end plays twice.
        pingPongRepeatLength[s] = s == 0 ? 1 : 2 * entries;
        for (int j = 0; j < pingPongRepeatLength[s]; ++j)
            pingPongRepeatTable[s][j] = j <= s ? j : 2 * entries - 1 - j;
    }
}

int QvWOB_BCV2_StepPosHandler::chainIndexFor (int counter, int size, int direction)
{
    size = std::clamp (size, 0, kChainEntries - 1);
    const int entries = size + 1;
    int index = 0;

    switch (direction)
    {
        case 1:
            // Reverse order: counter 0 gives the last entry, size, then it counts down to 0.
            index = size - (counter % entries);
            break;

        case 2:
        case 3:
        {
            // A count-in gives a negative counter: the remainder must still name a table entry.
            const bool repeat = direction == 3;
            const int length = repeat ? pingPongRepeatLength[size] : pingPongLength[size];
            int r = counter % length;
            if (r < 0)
                r += length;
            index = repeat ? pingPongRepeatTable[size][r] : pingPongTable[size][r];
            break;
        }

        case 4:
            // Picks uniformly in 0..size and ignores the counter.
            index = random.nextInt (entries);
            break;

        default:
            index = counter % entries;
            break;
    }

    // Keeps the result a valid index into stepBlock.
    return std::clamp (index, 0, kChainEntries - 1);
}
