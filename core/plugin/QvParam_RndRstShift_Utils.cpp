/*
 * Locates a block's parameters in the table and computes each step's new value for the block
 * operations. The index helpers add block, attribute and step offsets to per-track bases set in
 * the constructor, matching the table's 142-row track layout. nextStepValue draws from the shared
 * random source and reads the randomise range. rotateByOne moves a row of values by one place.
 */
#include "QvParam_RndRstShift_Utils.h"

namespace
{
    constexpr int kRowsPerTrack = 142;
    constexpr int kRowsPerBlock = 10;
    constexpr int kValueRowsPerBlock = 24;
    constexpr int kStepsPerAttribute = 8;
}

QvParam_RndRstShift_Utils::QvParam_RndRstShift_Utils()
{
    // With room for eight entries reserved, filling a buffer with a block's steps needs no
    // reallocation.
    for (auto& buffer : rotateBuffers)
        buffer.reserve ((size_t) kMaxSteps);

    for (int t = 0; t < (int) sizeIndexOfBlock1.size(); ++t)
    {
        // For track 1 these are rows 144 and 183.
        sizeIndexOfBlock1[(size_t) t] = kRowsPerTrack * t + 2;
        velocityIndexOfStep1[(size_t) t] = kRowsPerTrack * t + 41;
    }

    random.setSeedRandomly();
}

QvParam_RndRstShift_Utils::~QvParam_RndRstShift_Utils() = default;

int QvParam_RndRstShift_Utils::sizeIndexOf (int track, int block) const noexcept
{
    return sizeIndexOfBlock1[(size_t) track] + kRowsPerBlock * block;
}

int QvParam_RndRstShift_Utils::stepSwitchIndexOf (int track, int block, int step) const noexcept
{
    // The eight step switches directly follow the block's size row.
    return sizeIndexOf (track, block) + 1 + step;
}

int QvParam_RndRstShift_Utils::attributeIndexOf (int track, int block, StepAttribute attribute, int step) const noexcept
{
    // Track 1, block 2, shift, step 3 gives 183 + 48 + 16 + 3 = 250, the table's "t2_b3_s4".
    return velocityIndexOfStep1[(size_t) track] + kValueRowsPerBlock * block
         + kStepsPerAttribute * (int) attribute + step;
}

// For example, 3/7 gives 4 steps, 0 gives 1 and 1 gives 8.
int QvParam_RndRstShift_Utils::stepCountOfSize (float normalisedSize) noexcept
{
    // Rounded, not truncated: a stored 3/7 times 7 can come out just under 3.
    return juce::jlimit (1, kMaxSteps, juce::roundToInt (normalisedSize * 7.0f) + 1);
}

float QvParam_RndRstShift_Utils::resetValueOf (StepAttribute attribute) noexcept
{
    switch (attribute)
    {
        case velocity:    return 0.79f;
        case probability: return 1.0f;
        case shift:       return 0.0f;
    }
    return 0.0f;
}

float QvParam_RndRstShift_Utils::nextStepValue (BlockOperation op, StepAttribute attribute, float current, float value)
{
    switch (op)
    {
        case nudgeUp:   return juce::jlimit (0.0f, 1.0f, current + kNudgeAmount);
        case nudgeDown: return juce::jlimit (0.0f, 1.0f, current - kNudgeAmount);

        case randomise:
        {
            const float u = random.nextFloat();
            const float r = randomiseRange.load();
            // At full range the new value is a uniform draw over 0..1 and ignores the current
            // value.
            if (r >= 1.0f)
                return u;

            // Below full range the value wanders from where it is, by at most r squared.
            const float direction = (float) (random.nextInt (2) * 2 - 1);
            // With r = 0.5 the value moves by at most 0.25 up or down, then is clamped to 0..1.
            return juce::jlimit (0.0f, 1.0f, current + direction * r * r * u);
        }

        case reset:      return resetValueOf (attribute);
        case setToValue: return value;

        case rotateLeft:
        case rotateRight:
            break;
    }

    // Rotations reach this point and leave the step's value unchanged.
    return current;
}

void QvParam_RndRstShift_Utils::rotateByOne (std::vector<float>& values, bool left)
{
    // With fewer than two entries there is nothing to move.
    if (values.size() < 2)
        return;

    // Rotating through reverse iterators moves the last entry to the front: {a,b,c} becomes
    // {c,a,b}.
    if (left)
        std::rotate (values.begin(), values.begin() + 1, values.end());
    else
        std::rotate (values.rbegin(), values.rbegin() + 1, values.rend());
}
