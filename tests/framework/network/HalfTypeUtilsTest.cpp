/*
 * Checks the conversion between 32-bit floats and 16-bit halves in both directions. All 65536
 * halves make a round trip, chosen edge values and the midpoints between neighbouring halves pin
 * down the rounding, and a sweep of floats is compared with a separate calculation in doubles.
 * Small wrappers name the Convert overloads, which differ only in their argument type.
 */
#include "framework/network/HalfTypeUtils.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

using Quarn::Network::Utils::HalfTypeUtils;

namespace
{
std::uint16_t ToHalf(float f)
{
    return HalfTypeUtils::Convert(f);
}
// Passes the raw bit pattern as an integer, so a signalling NaN never has to travel as a float,
// where it might be quieted.
std::uint16_t ToHalfBits(std::uint32_t bits)
{
    return HalfTypeUtils::Convert(static_cast<std::int32_t>(bits));
}
float ToFloat(std::uint16_t h)
{
    return HalfTypeUtils::Convert(h);
}
std::uint32_t Bits(float f)
{
    return std::bit_cast<std::uint32_t>(f);
}

// An independent rounding in double arithmetic: scale to the half's step, round half to even, rebuild.
std::uint16_t ReferenceHalf(float f)
{
    // signbit also sees the sign of -0.0 and of a NaN, which a comparison with zero would miss.
    const std::uint16_t sign = std::signbit(f) ? 0x8000 : 0;
    const double a = std::fabs(static_cast<double>(f));
    if (std::isnan(f))
        return static_cast<std::uint16_t>(sign | 0x7E00);
    int exp = 0;
    std::frexp(a, &exp);
    // frexp gives a fraction in [0.5, 1), so exp - 1 is the usual binary exponent. The floor of
    // -14 gives all subnormals the same step, 2^-24.
    const int e = std::max(exp - 1, -14);
    // nearbyint follows the current rounding mode, by default half to even. For 0.1, e is -4 and
    // 1638.4 steps become 1638, which ends as exponent 11 and mantissa 614, or 0x2E66.
    const double steps = std::nearbyint(std::ldexp(a, 10 - e));
    const double value = std::ldexp(steps, e - 10);
    if (value >= 65520.0 || std::isinf(a))
        return static_cast<std::uint16_t>(sign | 0x7C00);
    // Below 2^-14 the exponent field is zero, so the number of steps is already the mantissa.
    if (value < std::ldexp(1.0, -14))
        return static_cast<std::uint16_t>(sign | static_cast<std::uint16_t>(steps));
    // The exponent is taken again from the rounded value, because rounding up can carry into the
    // next power of two.
    int vexp = 0;
    std::frexp(value, &vexp);
    const int biased = vexp - 1 + 15;
    const auto mantissa = static_cast<std::uint16_t>(std::ldexp(value, 11 - vexp) - 1024.0);
    return static_cast<std::uint16_t>(sign | (biased << 10) | mantissa);
}
}  // namespace

TEST(HalfTypeUtils, EveryHalfReadsBackToItselfAndToItsExactValue)
{
    for (std::uint32_t h = 0; h <= 0xFFFF; ++h)
    {
        const auto half = static_cast<std::uint16_t>(h);
        const float f = ToFloat(half);
        // Compared as bits, so NaNs take part too and must keep their payload.
        ASSERT_EQ(ToHalf(f), half) << std::hex << h;
        const std::uint32_t e = (h >> 10) & 0x1F, m = h & 0x3FF;
        if (e == 31)
        {
            ASSERT_TRUE(m == 0 ? std::isinf(f) : std::isnan(f)) << std::hex << h;
            continue;
        }
        // A subnormal is m * 2^-24, a normal half (1024 + m) * 2^(e - 25). For 0x3C00, e is 15 and
        // m is 0, giving 1024 * 2^-10 = 1.
        const double magnitude = e == 0 ? std::ldexp(m, -24) : std::ldexp(1024 + m, static_cast<int>(e) - 25);
        ASSERT_EQ(static_cast<double>(f), (h & 0x8000) ? -magnitude : magnitude) << std::hex << h;
        // Needed for the two zeros, which compare equal above.
        ASSERT_EQ(std::signbit(f), (h & 0x8000) != 0);
    }
}

TEST(HalfTypeUtils, NamedValuesConvertAsIeeeSays)
{
    // Halves near the top are 32 apart, so 65519 rounds down to 65504, while 65520 is a tie and
    // goes to infinity. At the bottom 2^-25 ties to zero, and 1.5 * 2^-24 ties between 1 and 2 and
    // goes to the even 2.
    const std::pair<float, std::uint16_t> cases[] = {
        {1.0f, 0x3C00},
        {-2.0f, 0xC000},
        {0.1f, 0x2E66},
        {65504.0f, 0x7BFF},
        {65519.0f, 0x7BFF},
        {65520.0f, 0x7C00},
        {1e10f, 0x7C00},
        {std::ldexp(1.0f, -24), 0x0001},
        {std::ldexp(1.0f, -25), 0x0000},
        {std::ldexp(1.5f, -25), 0x0001},
        {std::ldexp(1.5f, -24), 0x0002},
        {-0.0f, 0x8000},
        {std::numeric_limits<float>::infinity(), 0x7C00},
        {-std::numeric_limits<float>::infinity(), 0xFC00},
        {std::numeric_limits<float>::denorm_min(), 0x0000},
    };
    for (const auto& [f, h] : cases) EXPECT_EQ(ToHalf(f), h) << f;
    EXPECT_EQ(ToHalfBits(0x7FC00000u), 0x7E00);
    // The payload's only bit is too low to fit a half. The result must still have a nonzero
    // mantissa, or the NaN would turn into infinity.
    EXPECT_EQ(ToHalfBits(0x7F800001u), 0x7C01);
    EXPECT_EQ(ToHalfBits(0xFF800001u), 0xFC01);

    EXPECT_EQ(ToFloat(0x2E66), 0.0999755859375f);
    EXPECT_EQ(ToFloat(0x03FF), static_cast<float>(6.097555160522461e-05));
    EXPECT_EQ(ToFloat(0x0400), std::ldexp(1.0f, -14));
    EXPECT_EQ(ToFloat(0x7C00), std::numeric_limits<float>::infinity());
    EXPECT_EQ(ToFloat(0xFC00), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(Bits(ToFloat(0x8000)), 0x80000000u);
}

TEST(HalfTypeUtils, MidpointsBetweenHalvesRoundToEvenAndTheirNeighboursToTheNearer)
{
    for (std::uint32_t h = 0; h < 0x7BFF; ++h)
    {
        // Positive halves are ordered like their bit patterns, so h + 1 is the next larger value
        // even across an exponent change. The loop bound keeps it finite.
        const double lo = ToFloat(static_cast<std::uint16_t>(h));
        const double hi = ToFloat(static_cast<std::uint16_t>(h + 1));
        const auto mid = static_cast<float>((lo + hi) / 2);  // exact: a float has bits to spare
        const std::uint16_t even =
            (h & 1) ? static_cast<std::uint16_t>(h + 1) : static_cast<std::uint16_t>(h);
        ASSERT_EQ(ToHalf(mid), even) << std::hex << h;
        // One float step off the midpoint is enough to break the tie.
        ASSERT_EQ(ToHalf(std::nextafter(mid, 0.0f)), h) << std::hex << h;
        ASSERT_EQ(ToHalf(std::nextafter(mid, 1e9f)), h + 1) << std::hex << h;
        ASSERT_EQ(ToHalf(-mid), even | 0x8000) << std::hex << h;
    }
}

// The 64-bit counter can step past 0xFFFFFFFF and end the loop; a 32-bit one would wrap around.
TEST(HalfTypeUtils, AgreesWithAnIndependentRoundingOverASweepOfFloats)
{
    // A prime stride visits every exponent with varied low mantissa bits.
    for (std::uint64_t bits = 0; bits <= 0xFFFFFFFFull; bits += 4099)
    {
        const float f = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
        // The reference turns every NaN into a single pattern, while Convert keeps payload bits,
        // so the two cannot be compared here.
        if (std::isnan(f))
            continue;
        ASSERT_EQ(ToHalf(f), ReferenceHalf(f)) << std::hex << bits;
#if defined(__FLT16_MAX__)
        const auto native = static_cast<_Float16>(f);
        ASSERT_EQ(ToHalf(f), std::bit_cast<std::uint16_t>(native)) << std::hex << bits;
#endif
    }
}
