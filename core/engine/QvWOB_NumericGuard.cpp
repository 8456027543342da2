/*
 * Puts outside numbers into usable ranges: NaN and infinities map to a fixed result, and every
 * other value is clamped before any cast.
 */
#include "QvWOB_NumericGuard.h"

#include <algorithm>
#include <climits>

int QvWOB_NumericGuard::saturatingInt (double value) noexcept
{
    if (std::isnan (value))
        return 0;
    // INT_MAX and INT_MIN are exact in double, so casting only after these checks never converts a
    // value beyond int.
    if (value >= (double) INT_MAX)
        return INT_MAX;
    if (value <= (double) INT_MIN)
        return INT_MIN;
    return (int) value;
}

int QvWOB_NumericGuard::saturatingInt (float value) noexcept
{
    return saturatingInt ((double) value);
}

int QvWOB_NumericGuard::steppedValue (float value, int lowest, int highest) noexcept
{
    if (! std::isfinite (value))
        return lowest;

    const float clamped = std::clamp (value, (float) lowest, (float) highest);
    // The added thousandth forgives the float error before truncation, so 4.9999995 from 5 / 31 *
    // 31 still gives 5.
    return std::clamp ((int) (clamped + 1.0e-3f), lowest, highest);
}

float QvWOB_NumericGuard::clampedUnit (float value) noexcept
{
    return std::isfinite (value) ? std::clamp (value, 0.0f, 1.0f) : 0.0f;
}
