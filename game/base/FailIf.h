#pragma once

#include "engine/core/Log.h"

#include <string_view>

namespace FailIfDetail
{
/// `file` as the repository names it ("game/course/MapPatternMgr.cpp"), whatever folder the checkout is in.
constexpr std::string_view RepoPath(std::string_view file)
{
    for (const std::string_view top : {std::string_view("/tests/game/"), std::string_view("/game/")})
        if (const std::size_t at = file.rfind(top); at != std::string_view::npos)
            return file.substr(at + 1);
    return file;
}
}  // namespace FailIfDetail

/// Misuse says so: when the precondition `cond` fails to hold (that is, `cond` is true), logs an error with
/// the file, the line, the condition and `message` (text that names the fix), then returns from the
/// function, with the value after the message when the function returns one. The message is only made
/// when it is logged, so it may format.
///
///     SNOW_FAIL_IF(!pattern, "Discard needs the pattern CreatePatten built");
///     SNOW_FAIL_IF(!avatar, fmt::format("no avatar in the \"{0}\" pool", name), nullptr);
///
/// For a caller's mistake or a broken template, never for a state the game's rules allow (those return
/// quietly, or log in the words players and authors see).
#define SNOW_FAIL_IF(cond, message, ...)                                                                    \
    do                                                                                                     \
    {                                                                                                      \
        if (cond) [[unlikely]]                                                                             \
        {                                                                                                  \
            Snow::Log::Error("[{0}:{1}] {2} (condition \"{3}\" is true)", FailIfDetail::RepoPath(__FILE__), \
                             __LINE__, message, #cond);                                                    \
            return __VA_ARGS__;                                                                            \
        }                                                                                                  \
    } while (false)
