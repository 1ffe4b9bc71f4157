#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

/// Running the real program from the end-to-end tests: the binary comes from $SNOWCROWD_BIN.

/// A fresh folder of this test process for `name`.
std::filesystem::path Scratch(const std::string& name);
/// The whole text of `file` (empty when it cannot be read).
std::string ReadText(const std::filesystem::path& file);
/// The run report in `file` less what the machine rather than the seed decides (wall time, heap in use).
nlohmann::json PlayedReport(const std::filesystem::path& file);
/// Runs the program with `args` (and environment assignments `env` before it), its output kept in
/// `outDir`/stdout.txt and stderr.txt; answers its exit status (-1 if it died or there is no binary).
int Play(const std::string& args, const std::filesystem::path& outDir, const std::string& env = {});
/// Starts the program as `Play` does without waiting for it; answers its process id (-1 if it did not start).
int Start(const std::string& args, const std::filesystem::path& outDir, const std::string& env = {});
/// Waits for a program `Start` began; answers its exit status as `Play` does.
int Finish(int pid);
