#pragma once

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Input.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <memory>

namespace SnowTest
{

/// A headless engine on a 1080 x 1920 virtual screen, fresh for each test; its scene is current.
class EngineTest : public ::testing::Test
{
protected:
    EngineTest();
    ~EngineTest() override;

    Snow::Engine& GetEngine() { return *m_engine; }
    Snow::Scene& GetScene() { return m_engine->GetScene(); }
    /// Runs whole frames at the fixed headless frame time (1/60 s).
    void RunFrames(int frames);
    /// Runs frames until `seconds` of game time have passed.
    void RunSeconds(float seconds);
    /// Presses `key` for one frame and lets it go in the next, as a keyboard or a pad gives a press.
    void PressKey(Snow::KeyCode key);

    Snow::LogCapture m_log;

private:
    std::unique_ptr<Snow::Engine> m_engine;
};

}  // namespace SnowTest
