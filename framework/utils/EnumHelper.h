#pragma once

#include "framework/events/TypeName.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

/// The values of an enumeration for `EnumHelper`. By default the values 0, 1, 2, ... for as long as
/// `ToString(T)` (found beside T) names them; specialise `Values()` for an enumeration with gaps.
template <typename T>
struct EnumHelperTraits
{
    /// Stops after this many values even when every one is named.
    static constexpr int MaxValues = 1024;

    static std::vector<T> Values()
    {
        std::vector<T> values;
        for (int i = 0; i < MaxValues; ++i)
        {
            const T v = static_cast<T>(i);
            if (std::string_view(ToString(v)).empty())
                break;
            values.push_back(v);
        }
        return values;
    }
};

/// Lists and parses the values of an enumeration T that has a `ToString(T)` beside it.
template <typename T>
class EnumHelper
{
    static_assert(std::is_enum_v<T>, "EnumHelper works on enumerations");

public:
    /// A new list of every value of T, in ascending order of their numbers.
    static std::vector<T> ToList() { return All(); }
    /// The same values, as a sequence that lives as long as the program.
    static const std::vector<T>& ToEnumerable() { return All(); }
    /// The value of T named `value`, letter case ignored. Throws std::invalid_argument when none is.
    static T ToEnum(std::string_view value)
    {
        for (T v : All())
            if (EqualsNoCase(ToString(v), value))
                return v;
        throw std::invalid_argument("\"" + std::string(value) + "\" names no value of " +
                                    Quarn::ShortTypeName<T>());
    }

private:
    static const std::vector<T>& All()
    {
        static const std::vector<T> values = []
        {
            std::vector<T> v = EnumHelperTraits<T>::Values();
            std::sort(v.begin(), v.end(),
                      [](T a, T b) {
                          return static_cast<std::underlying_type_t<T>>(a) <
                                 static_cast<std::underlying_type_t<T>>(b);
                      });
            return v;
        }();
        return values;
    }

    static bool EqualsNoCase(std::string_view a, std::string_view b)
    {
        return std::ranges::equal(a, b,
                                  [](char x, char y) {
                                      return std::tolower(static_cast<unsigned char>(x)) ==
                                             std::tolower(static_cast<unsigned char>(y));
                                  });
    }
};
