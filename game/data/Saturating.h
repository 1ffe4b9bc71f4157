#pragma once

#include <climits>

/// `a + b`, held at INT_MAX or INT_MIN instead of wrapping: coins, scores and rewards only ever grow, and a
/// player far into the game must never see them turn negative.
inline int SaturatingAdd(int a, int b)
{
    int sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? INT_MAX : INT_MIN;
    return sum;
}
