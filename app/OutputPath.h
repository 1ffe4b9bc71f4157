#pragma once

#include <filesystem>
#include <string>
#include <vector>

/// Checks on the files a run writes besides the save (`--report`, `--record`, `--screenshot`), made before
/// anything is written, so that a mistyped path never costs the player a thing.

/// The file a path names in the end: links are followed, up to 40 of them.
std::filesystem::path ResolveLinks(std::filesystem::path path);

/// What a path holds that an output must not replace, in a few words ("a folder", "a named pipe"); empty
/// for a plain file or nothing at all.
std::string NotAFile(const std::filesystem::path& path);

/// Why `file` may not be an output of a run whose saved data lives in one of `dataDirs`: it is (or links
/// to) a save, its journal or the folder's lock. Empty when it may be written.
std::string OntoTheSave(const std::filesystem::path& file, const std::vector<std::filesystem::path>& dataDirs);
