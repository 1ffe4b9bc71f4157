#pragma once

#include "engine/analytics/Analytics.h"
#include "tests/game/course/TestPatterns.h"
#include "tests/support/EngineFixture.h"

#include <string>
#include <vector>

class MainGameMgr;
class FinishUI;

namespace SnowTest
{

/// The game scene on a fresh in-memory store and a memory analytics backend, on course patterns of known
/// lengths: patterns 1 to 10 are 100 units long, 11 to 28 are 80 units long, each with two trees far off
/// the crowd's line.
class GameSceneTest : public EngineTest
{
protected:
    static constexpr float kFixedLength = 100.0f;
    static constexpr float kStretchLength = 80.0f;

    GameSceneTest();
    ~GameSceneTest() override;

    /// Builds "MainGame" on level `level` without starting it (the first frame starts it).
    void LoadGame(int level = 1);
    /// Loads and runs the first frame: the level is initialised.
    MainGameMgr& StartGame(int level = 1);
    MainGameMgr& Mgr();
    /// Sends the tree event `count` times.
    void HitTrees(int count);
    void LoseAnAvatar();
    /// The finish screen if it was ever shown.
    FinishUI* FinishScreen();
    /// Names of the roots built for the current level, in order.
    std::vector<std::string> RootNames();
    /// Events of the memory analytics backend.
    const std::vector<Snow::MemoryAnalytics::Event>& Events() { return m_analytics->Events(); }

    TempAssets m_assets;
    Snow::MemoryAnalytics* m_analytics = nullptr;
};

}  // namespace SnowTest
