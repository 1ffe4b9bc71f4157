#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "framework/events/Singleton.h"
#include "game/crowd/KnockedOutParts.h"

#include <vector>

namespace Snow
{
class Transform;
}

class Avatar;

/// The only reader of the pointer and the owner of the crowd: every frame of Play and Finish it turns the
/// horizontal drag into one steering value in -1..1 and hands it to every crowd avatar. It adds and removes
/// avatars, keeps the follow camera on one of them and fails the run when the crowd is lost.
/// Reach it through `PlayerController::Instance()`.
class PlayerController : public Snow::Component, public Quarn::SceneSingleton<PlayerController>
{
public:
    /// Forward speed given to each avatar that joins. [Units: world units per second]
    void SetInitSpeed(float initSpeed) { m_initSpeed = initSpeed; }
    /// The joining speed (animals run at this plus 5). [Units: world units per second]
    float GetPlayerSpeed() const { return m_initSpeed; }

    /// Takes the level's first avatar from the "Human" pool, adds it without the save effect and makes it
    /// the camera target. `playerInitPos` is not read: the crowd starts at the pool root's position.
    void Init(Snow::Transform* playerInitPos);
    /// Empties the crowd; nothing else changes.
    void Reset();
    /// Adds `avatar` (ignored when null or already in the crowd): tag and layer "Player", no rotation,
    /// the joining speed, Ski, and the save effect when `showEffect`.
    void AddAvatars(Avatar* avatar, bool showEffect);
    /// Takes `avatar` out (ignored when null or not in the crowd), hands the camera to the front-most
    /// avatar when it was the target, fails the run when the crowd is lost, and sends ON_AVATAR_LEAVE_TEAM.
    void RemoveAvatar(Avatar* avatar);
    /// Puts the outfit worn now on every skier of the crowd (after the shop changed it).
    void Redress();
    /// Number of avatars in the crowd.
    int GetAvatarCount() const { return static_cast<int>(m_avatars.size()); }

    /// The crowd in joining order (read-only; for the HUD, the bot and tests).
    const std::vector<Avatar*>& Avatars() const { return m_avatars; }
    /// The steering value handed out in the last frame of Play or Finish. [Limits: -1..1]
    float LastInputValue() const { return m_lastInputValue; }
    /// Drag distance that gives a full steering value. [Units: pixels]
    float ScreenHalfWidth() const { return m_screenHalfWidth; }
    /// The first avatar of the current level.
    Avatar* InitAvatar() const { return m_initAvatar; }
    /// Knocked-out skiers whose parts are still in the physics step.
    KnockedOutParts& KnockedOut() { return m_knockedOut; }

protected:
    void OnCreate() override;
    void Tick(float dt) override;

private:
    void Move();
    void UpdateAvatarsMove(float inputValue);
    // Poses every skier of the crowd each frame again (no camera to test against, or a crowd at rest).
    void ShowPoses();

    float m_initSpeed = 6.0f;
    Avatar* m_initAvatar = nullptr;
    Snow::Vector3 m_initMousePos{0.0f};
    float m_screenHalfWidth = 0.0f;
    std::vector<Avatar*> m_avatars;
    float m_lastInputValue = 0.0f;
    // Whether the crowd's poses may be culled (they are shown again when the crowd stops).
    bool m_posesCulled = false;
    KnockedOutParts m_knockedOut;
};
