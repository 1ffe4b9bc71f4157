#pragma once

#include "engine/store/PreferenceStore.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace Snow
{

/// The game's preference store as one static facade. Until `Open` it works on a store in memory (tests);
/// `Open(dataDir)` switches to `prefs.sqlite3` in that folder (created if missing).
///
///     PlayerPrefs::Open(DefaultDataDir());
///     PlayerPrefs::SetInt("PLAYER_COIN_KEY", PlayerPrefs::GetInt("PLAYER_COIN_KEY", 0) + 100);
///     PlayerPrefs::Save();
class PlayerPrefs
{
public:
    /// Name of the store file inside the data folder.
    static constexpr const char* FileName = "prefs.sqlite3";

    /// Opens the store in `dataDir`, closing the one open before. Never fails: see
    /// `PreferenceStore::OpenFile`.
    static void Open(const std::filesystem::path& dataDir);
    /// Closes the store file; the facade goes back to a fresh store in memory.
    static void Close();

    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    /// Adds to an int in the file itself: see `PreferenceStore::AddInt`.
    static int AddInt(std::string_view key, int delta, int defaultValue, int lo = INT_MIN, int hi = INT_MAX);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetString(std::string_view key, std::string_view value);
    /// Sets several keys in one committed transaction (see `PreferenceStore::SetTogether`).
    static void SetTogether(const std::vector<PreferenceStore::Change>& changes);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    /// Flushes the store to disk.
    static void Save();
    /// Empty while progress is saved; otherwise one short line on why it cannot be.
    static const std::string& SaveProblem();
    /// Tries again to write what could not be saved.
    static void RetrySave();
    /// Writes what is waiting, durably, without folding the journal into the file: see
    /// `PreferenceStore::Commit`.
    static void Commit();

    /// The store behind the facade.
    static PreferenceStore& Store();
};

}  // namespace Snow
