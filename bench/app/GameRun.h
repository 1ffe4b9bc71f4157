#pragma once

#include "game/base/GameEnums.h"

#include <filesystem>
#include <memory>

namespace Snow
{
class Engine;
}
class MainGameMgr;
class PlayerController;

namespace SnowBench
{

/// The game scene as the program runs it (stored patterns, the store on a data folder of its own, a
/// headless screen of 1080 x 1920), on a level above ten so the course is a random one of full length.
/// The crowd is topped up from the pool in a block behind its front-most avatar and steered by a drag that
/// sweeps gently left and right.
class GameRun
{
public:
    explicit GameRun(int level = 12);
    ~GameRun();
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    /// Adds avatars from the pool until the crowd has `crowd` of them, 14 abreast behind the front.
    void Fill(int crowd);
    /// Adds avatars from the pool until the crowd has `crowd` of them, each just behind a skier still
    /// running, so a crowd steered through gaps keeps its size past them.
    void FillAmong(int crowd);
    /// The start screen's tap, with the finger kept down for steering.
    void Start();
    /// One frame with the drag at its next point.
    void Frame();
    /// One frame with the pointer where the caller left it (a player of its own, such as the bot, steers).
    void Step();
    /// The finish screen's button: the level is reset and built again (no fade in a scene opened on
    /// its own); the frame that follows flushes the destroyed course.
    void Rebuild();
    /// `Rebuild`, the frame after it, `Fill(crowd)` and `Start`.
    void Restart(int crowd);
    /// `Rebuild`, the frame after it and `Fill(crowd)`: the start screen is left for the caller's player.
    void RestartWaiting(int crowd);

    int CrowdSize() const;
    GameState State() const;
    MainGameMgr& Mgr() const { return *m_mgr; }
    Snow::Engine& Engine() const { return *m_engine; }

private:
    std::filesystem::path m_dataDir;
    std::unique_ptr<Snow::Engine> m_engine;
    MainGameMgr* m_mgr = nullptr;
    PlayerController* m_ctrl = nullptr;
    long m_frame = 0;
};

}  // namespace SnowBench
