// The saved course record comes back from the preference store as whatever text the file holds: the
// player data manager must start on any of it, and a record it accepts must survive being saved and
// read again unchanged.
#include "engine/scene/Scene.h"
#include "engine/store/PlayerPrefs.h"
#include "game/data/PlayerDataMgr.h"
#include "game/data/PlayerMapData.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

namespace
{

void Require(bool ok, const char* what)
{
    if (!ok)
    {
        std::fprintf(stderr, "fuzz_course_record: %s\n", what);
        std::abort();
    }
}

bool Same(const PlayerMapData& a, const PlayerMapData& b)
{
    return a.PatternIdxs == b.PatternIdxs && a.ColorIdx == b.ColorIdx;
}

constexpr const char* kKey = "PLAYER_MAP_DATA_KEY";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // One scene for the whole run; the store works in memory until it is opened on a folder.
    static Snow::Scene scene;
    const std::string text(reinterpret_cast<const char*>(data), size);

    const std::optional<PlayerMapData> parsed = PlayerMapData::FromJson(text);
    if (parsed)
    {
        const std::optional<PlayerMapData> again = PlayerMapData::FromJson(parsed->ToJson());
        Require(again && Same(*again, *parsed),
                "a record read from text does not survive a write and a read");
    }

    Snow::PlayerPrefs::SetString(kKey, text);
    Require(Snow::PlayerPrefs::GetString(kKey) == text, "the store changed the stored text");

    Snow::SceneObject* holder = scene.CreateObject("PlayerDataMgr");
    PlayerDataMgr* mgr = holder->AddComponent<PlayerDataMgr>();
    mgr->Init();
    Require(Same(mgr->GetMapData(), parsed.value_or(PlayerMapData{})),
            "the manager loaded another record than the reader gives");
    // Unreadable text stays until the next save, which replaces it with the record in memory.
    Require(Snow::PlayerPrefs::GetString(kKey) == text, "loading changed the stored text");
    mgr->SaveMapData();
    const std::optional<PlayerMapData> saved = PlayerMapData::FromJson(Snow::PlayerPrefs::GetString(kKey));
    Require(saved && Same(*saved, mgr->GetMapData()), "a saved record does not read back");
    scene.DestroyImmediate(holder);
    // The scene lets go of destroyed objects only at the end of a frame: without one, a long run slows
    // down with every input it has tried.
    scene.RunEndOfFrame();
    return 0;
}
