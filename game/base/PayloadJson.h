#pragma once

#include "engine/core/Math.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

/// The JSON forms of stored patterns and saved records: members keep their written order, and numbers with
/// a fraction are 32-bit floats, so 1 is written 1.0 and 1.2f is written 1.2 (the shortest text that reads
/// back to the same float).
using PayloadJsonValue = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool,
                                              std::int64_t, std::uint64_t, float>;

/// Malformed pattern or payload text; the message says what was wrong.
class PatternFormatError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// Reading and writing the payload pieces shared by the placeable kinds.
namespace PayloadJson
{
/// Parses JSON text; throws PatternFormatError when it is not JSON.
PayloadJsonValue Parse(std::string_view text);

/// A vector object {"x":..,"y":..,"z":..}, members in that order.
PayloadJsonValue FromVector3(const Snow::Vector3& v);
/// Null gives (0, 0, 0) and a missing member 0; anything else but an object of numbers throws.
Snow::Vector3 ToVector3(const PayloadJsonValue& value);

/// The payload text of a scale vector, e.g. {"x":2.0,"y":2.0,"z":2.0}.
std::string WriteVector3(const Snow::Vector3& v);
/// Reads a scale vector payload; throws PatternFormatError when malformed.
Snow::Vector3 ReadVector3(std::string_view text);
}  // namespace PayloadJson
