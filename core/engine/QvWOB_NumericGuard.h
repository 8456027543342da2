#pragma once

#include <cmath>

// Conversions that keep values from outside (host, state, presets) inside what the engine can use.
class QvWOB_NumericGuard
{
public:
    // float -> int toward zero; NaN gives 0 and values beyond int saturate.
    static int saturatingInt (float value) noexcept;
    static int saturatingInt (double value) noexcept;

    // A stepped parameter value in its own range, clamped and truncated. A value stored normalised
    // and scaled back can sit a hair below its integer (k / 31 * 31), so that hair is forgiven.
    static int steppedValue (float value, int lowest, int highest) noexcept;

    static float clampedUnit (float value) noexcept;

    static bool isUsable (float value) noexcept { return std::isfinite (value); }
};
