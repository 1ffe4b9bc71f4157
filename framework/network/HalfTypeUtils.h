#pragma once

#include <cstdint>

namespace Quarn::Network::Utils
{

/// Conversions between 32-bit floats and IEEE 754 half-precision values held in 16 bits, rounding to
/// nearest with ties to even. Both directions are exact inverses on every finite half.
class HalfTypeUtils
{
public:
    /// The half nearest to `f`: overflow gives infinity, magnitudes below 2^-25 a signed zero, NaN stays NaN.
    static std::uint16_t Convert(float f);
    /// The same from the bit pattern of a float.
    static std::uint16_t Convert(std::int32_t i);
    /// The float that the half `value` stands for (exact).
    static float Convert(std::uint16_t value);
};

}  // namespace Quarn::Network::Utils
