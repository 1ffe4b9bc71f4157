#include "framework/network/HalfTypeUtils.h"

#include <bit>

namespace Quarn::Network::Utils
{

std::uint16_t HalfTypeUtils::Convert(float f)
{
    return Convert(std::bit_cast<std::int32_t>(f));
}

std::uint16_t HalfTypeUtils::Convert(std::int32_t i)
{
    const auto u = static_cast<std::uint32_t>(i);
    const std::uint32_t s = (u >> 16) & 0x8000u;
    const int e = static_cast<int>((u >> 23) & 0xFFu);
    std::uint32_t m = u & 0x007FFFFFu;

    if (e <= 101)
        return static_cast<std::uint16_t>(s);
    if (e <= 112)
    {
        // Half subnormal (or the smallest normal, when rounding carries): shift the full significand down,
        // adding just under half an output step plus the bit that decides ties toward even.
        const std::uint32_t significand = m | 0x00800000u;
        const int k = 126 - e;
        const std::uint32_t rounded = significand + ((1u << (k - 1)) - 1u) + ((significand >> k) & 1u);
        return static_cast<std::uint16_t>(s | (rounded >> k));
    }
    if (e == 255)
    {
        if (m == 0)
            return static_cast<std::uint16_t>(s | 0x7C00u);
        std::uint32_t payload = m >> 13;
        // A payload only in the dropped bits must not turn the NaN into an infinity.
        if (payload == 0)
            payload = 1;
        return static_cast<std::uint16_t>(s | 0x7C00u | payload);
    }

    m += 0x0FFFu + ((m >> 13) & 1u);
    int exponent = e - 112;
    if (m & 0x00800000u)
    {
        m = 0;
        exponent = e - 111;
    }
    if (exponent >= 31)
        return static_cast<std::uint16_t>(s | 0x7C00u);
    return static_cast<std::uint16_t>(s | (static_cast<std::uint32_t>(exponent) << 10) | (m >> 13));
}

float HalfTypeUtils::Convert(std::uint16_t value)
{
    const std::uint32_t sign = static_cast<std::uint32_t>(value & 0x8000u) << 16;
    const std::uint32_t e = (value >> 10) & 0x1Fu;
    std::uint32_t m = value & 0x03FFu;

    if (e == 0)
    {
        if (m == 0)
            return std::bit_cast<float>(sign);
        // Normalise the subnormal: each shift lowers the float exponent by one.
        std::uint32_t exponent = 113;
        do
        {
            --exponent;
            m <<= 1;
        } while ((m & 0x0400u) == 0);
        return std::bit_cast<float>(sign | (exponent << 23) | ((m & 0x03FFu) << 13));
    }
    if (e == 31)
        return std::bit_cast<float>(sign | 0x7F800000u | (m << 13));
    return std::bit_cast<float>(sign | ((e + 112) << 23) | (m << 13));
}

}  // namespace Quarn::Network::Utils
