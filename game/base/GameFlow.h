#pragma once

#include "engine/scene/Component.h"
#include "framework/events/Singleton.h"
#include "game/base/GameEnums.h"

class Animal;
class Avatar;
class FinalReward;

/// What the course, the crowd, the objects and the windows may ask of the level's game manager and tell it.
/// They sit below the manager and must not include it; the manager implements this face. Everything else a
/// lower folder wants to say goes on the event bus.
class GameFlow : public Snow::Component
{
public:
    /// The game manager of the loaded game scene, or null outside one (tests, the authoring tool).
    static GameFlow* Instance() { return Quarn::SceneSingleton<GameFlow>::Instance(); }

    /// The level's state; `Init` after creation.
    virtual GameState State() const = 0;
    /// Trees hit since the crowd last lost an avatar.
    virtual int CurrentFeverNum() const = 0;
    /// Stores the state and runs its entry step.
    virtual void ChangeState(GameState state) = 0;
    /// The start screen's tap.
    virtual void OnStartUITap() = 0;
    /// The finish line's trigger; only acts in Play.
    virtual void OnFinishLine() = 0;
    /// The last crowd avatar reached a bonus block (`finalReward` set) or was taken by an obstacle after the
    /// finish line (`finalReward` null).
    virtual void OnBonusFinish(Avatar* avatar, FinalReward* finalReward) = 0;
    /// Adds a bonus block's value to this level's bonus, and banks it at once.
    virtual void AddFinalReward(int reward) = 0;
    /// An animal of the course being built; each is kept once.
    virtual void RegisterAnimal(Animal* animal) = 0;
    /// A finish-screen button: on to the next level, or the same one again after a failure.
    virtual void OnContinueNextLevel() = 0;
};
