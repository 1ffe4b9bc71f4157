#pragma once

// The web build's C++ library is emscripten's libc++ 13, which lacks a few C++20 pieces the game uses. This
// header, put in front of every web source by cmake/EmscriptenToolchain.cmake, gives them in namespace std
// the way a newer libc++ does; `coroutine` beside it forwards to the experimental header. Native builds never
// see either file.
#ifdef __cplusplus
#include <version>
#endif
#if defined(__cplusplus) && defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <experimental/coroutine>
#include <functional>
#include <iterator>
#include <type_traits>

namespace std
{
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;

template <class To, class From>
    requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> && is_trivially_copyable_v<From>)
To bit_cast(const From& from) noexcept
{
    To to;
    std::memcpy(&to, &from, sizeof(To));
    return to;
}

// Floating-point from_chars, over strtod: the same numbers, minus what from_chars refuses and strtod takes
// (leading blanks and "+" never reach here unread; hexadecimal stops after its "0").
template <class T>
from_chars_result SnowFromCharsFloat(const char* first, const char* last, T& value)
{
    const std::string text(first, last);
    const char* p = text.c_str();
    const size_t sign = (*p == '-') ? 1 : 0;
    if (*p == ' ' || *p == '\t' || *p == '+' || p[sign] == ' ' || p[sign] == '+')
        return {first, errc::invalid_argument};
    if (p[sign] == '0' && (p[sign + 1] == 'x' || p[sign + 1] == 'X'))
    {
        value = sign ? T(-0.0) : T(0);
        return {first + sign + 1, errc{}};
    }
    char* end = nullptr;
    errno = 0;
    const T parsed = static_cast<T>(std::strtod(p, &end));
    if (end == p)
        return {first, errc::invalid_argument};
    const char* stop = first + (end - p);
    if (errno == ERANGE)
        return {stop, errc::result_out_of_range};
    value = parsed;
    return {stop, errc{}};
}
inline from_chars_result from_chars(const char* first, const char* last, float& value)
{
    return SnowFromCharsFloat(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value)
{
    return SnowFromCharsFloat(first, last, value);
}

namespace ranges
{
struct EqualFn
{
    template <class R1, class R2, class Pred = std::equal_to<void> >
    bool operator()(R1&& a, R2&& b, Pred pred = {}) const
    {
        return std::equal(std::begin(a), std::end(a), std::begin(b), std::end(b), pred);
    }
};
inline constexpr EqualFn equal{};
}  // namespace ranges
}  // namespace std

#endif
