#include "tests/support/EngineFixture.h"

#include "engine/core/Random.h"
#include "engine/platform/Platform.h"

#include <cmath>

namespace SnowTest
{

EngineTest::EngineTest()
{
    Snow::Random::Seed(12345);
    m_engine = std::make_unique<Snow::Engine>(std::make_unique<Snow::HeadlessPlatform>());
}

EngineTest::~EngineTest() { m_engine.reset(); }

void EngineTest::RunFrames(int frames)
{
    for (int i = 0; i < frames; ++i)
        m_engine->Tick();
}

void EngineTest::RunSeconds(float seconds) { RunFrames(static_cast<int>(std::ceil(seconds * 60.0f - 1e-3f))); }

void EngineTest::PressKey(Snow::KeyCode key)
{
    Snow::Input::SetRawKey(key, true);
    RunFrames(1);
    Snow::Input::SetRawKey(key, false);
    RunFrames(1);
}

}  // namespace SnowTest
