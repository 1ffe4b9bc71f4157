#include "engine/core/Time.h"

#include "engine/core/SessionState.h"

namespace Snow
{

namespace
{
[[maybe_unused]] const bool kKeptPerSession = (Time::KeepPerSession(), true);
}  // namespace

void Time::KeepPerSession()
{
    SessionState::Keep(s_deltaTime);
    SessionState::Keep(s_unscaledDeltaTime);
    SessionState::Keep(s_frameDelta);
    SessionState::Keep(s_time);
    SessionState::Keep(s_frameCount);
    SessionState::Keep(s_timeScale);
}

void Time::BeginFrame(float unscaledDt)
{
    s_unscaledDeltaTime = unscaledDt;
    s_frameDelta = unscaledDt * s_timeScale;
    s_deltaTime = s_frameDelta;
    s_time += s_frameDelta;
}

void Time::Reset()
{
    s_deltaTime = 0.0f;
    s_unscaledDeltaTime = 0.0f;
    s_frameDelta = 0.0f;
    s_time = 0.0;
    s_frameCount = 0;
    s_timeScale = 1.0f;
}

}  // namespace Snow
