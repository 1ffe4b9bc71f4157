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
    /// The start screen's tap, with the finger kept down for steering.
    void Start();
    /// One frame with the drag at its next point.
    void Frame();
    /// The finish screen's button: the level is reset and built again (no fade in a scene opened on
    /// its own); the frame that follows flushes the destroyed course.
    void Rebuild();
    /// `Rebuild`, the frame after it, `Fill(crowd)` and `Start`.
    void Restart(int crowd);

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
