#include "engine/store/PlayerPrefs.h"

#include <memory>

namespace Snow
{

namespace
{

std::unique_ptr<PreferenceStore>& Current()
{
    static std::unique_ptr<PreferenceStore> store;
    return store;
}

}  // namespace

PreferenceStore& PlayerPrefs::Store()
{
    auto& store = Current();
    if (!store)
        store = PreferenceStore::OpenMemory();
    return *store;
}

void PlayerPrefs::Open(const std::filesystem::path& dataDir)
{
    // The old connection closes first, so reopening the same folder never holds two connections.
    Current().reset();
    Current() = PreferenceStore::OpenFile(dataDir / FileName);
}

void PlayerPrefs::Close()
{
    Current().reset();
}

int PlayerPrefs::GetInt(std::string_view key, int defaultValue)
{
    return Store().GetInt(key, defaultValue);
}

void PlayerPrefs::SetInt(std::string_view key, int value)
{
    Store().SetInt(key, value);
}

int PlayerPrefs::AddInt(std::string_view key, int delta, int defaultValue, int lo, int hi)
{
    return Store().AddInt(key, delta, defaultValue, lo, hi);
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue)
{
    return Store().GetString(key, defaultValue);
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value)
{
    Store().SetString(key, value);
}

void PlayerPrefs::SetTogether(const std::vector<PreferenceStore::Change>& changes)
{
    Store().SetTogether(changes);
}

bool PlayerPrefs::HasKey(std::string_view key)
{
    return Store().HasKey(key);
}

void PlayerPrefs::DeleteKey(std::string_view key)
{
    Store().DeleteKey(key);
}

void PlayerPrefs::Save()
{
    Store().Save();
}

const std::string& PlayerPrefs::SaveProblem()
{
    return Store().SaveProblem();
}

void PlayerPrefs::RetrySave()
{
    Store().RetrySave();
}

void PlayerPrefs::Commit()
{
    Store().Commit();
}

}  // namespace Snow
