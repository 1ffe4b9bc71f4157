#pragma once

#include "framework/events/EventManager.h"
#include "framework/events/Singleton.h"
#include "game/base/GameEnums.h"

#include <any>

/// Sends `type` with `data` on the game's event bus; the one line a behaviour needs to tell the rest of the
/// game that something happened.
inline void SendGameEvent(EGameEventTypes type, const std::any& data = {})
{
    Quarn::Singleton<Quarn::Event::EventManager>::Instance()->SendEvent(EventId(type), data);
}
