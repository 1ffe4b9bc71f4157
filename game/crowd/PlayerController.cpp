#include "game/crowd/PlayerController.h"

#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneObject.h"
#include "framework/events/EventManager.h"
#include "framework/events/Singleton.h"
#include "framework/pools/PoolManager.h"
#include "game/base/Consts.h"
#include "game/base/FailIf.h"
#include "game/base/GameFlow.h"
#include "game/crowd/Avatar.h"
#include "game/crowd/CameraReach.h"
#include "game/crowd/MainCamera.h"

#include <algorithm>
#include <string>

namespace
{
GameState CurrentState()
{
    GameFlow* mgr = GameFlow::Instance();
    return mgr ? mgr->State() : GameState::Init;
}

void ChangeStateToFailed()
{
    if (GameFlow* mgr = GameFlow::Instance())
        mgr->ChangeState(GameState::Failed);
}
}  // namespace

void PlayerController::OnCreate()
{
    // Full steering takes 30% of the screen width: 300 pixels on a screen 1000 wide.
    m_screenHalfWidth = static_cast<float>(Snow::Screen::Width()) * 0.6f * 0.5f;
}

void PlayerController::Tick(float dt)
{
    Move();
    // Runs in every game state, so parts still in flight when play stops are frozen in time too.
    m_knockedOut.Update(dt, MainCamera::Instance());
}

void PlayerController::Move()
{
    if (Snow::Input::GetMouseButtonDown(0))
    {
        // A press and a move can fall into one frame: the drag counts from where the finger went down, not
        // from where it has got to by the frame.
        Snow::Vector2 p = Snow::Input::MousePosition();
        for (const Snow::ButtonChange& change : Snow::Input::ButtonChanges())
            if (change.button == 0 && change.pressed)
                p = change.position;
        m_initMousePos = Snow::Vector3(p.x, p.y, 0.0f);
    }

    const GameState state = CurrentState();
    if (state != GameState::Play && state != GameState::Finish)
    {
        // A crowd that stands still is not culled: the camera may go on moving over it.
        ShowPoses();
        return;
    }

    // A paused game holds every skier where and as it stands, whatever the pointer does over the menu.
    if (Snow::Time::TimeScale() <= 0.0f)
        return;

    float value = 0.0f;
    if (Snow::Input::GetMouseButton(0) && m_screenHalfWidth > 0.0f)
    {
        const float x = Snow::Input::MousePosition().x;
        value = -Snow::Mathf::Clamp((x - m_initMousePos.x) / m_screenHalfWidth, -1.0f, 1.0f);
    }
    else
    {
        // Keys and a pad's stick steer as a drag does: right turns the crowd right on the screen, as a drag
        // to the right does, and a key held is a drag held still.
        value = -Snow::Input::GetAxis("Horizontal");
    }
    UpdateAvatarsMove(value);
}

void PlayerController::UpdateAvatarsMove(float inputValue)
{
    m_lastInputValue = inputValue;
    const std::optional<CameraReach> reach = CameraReach::Of(MainCamera::Instance());
    if (!reach)
    {
        ShowPoses();
        for (Avatar* avatar : m_avatars) avatar->UpdateMove(inputValue);
        return;
    }
    // Skiers out of sight are not posed; what play reads of them is the same either way (see CullPose).
    for (Avatar* avatar : m_avatars)
    {
        // The move comes first, so the pose is culled or shown by where the skier is after this
        // frame's step.
        avatar->UpdateMove(inputValue);
        avatar->CullPose(*reach);
    }
    m_posesCulled = true;
}

void PlayerController::ShowPoses()
{
    // The flag limits this to the first call after culling; later frames at rest skip the loop.
    if (m_posesCulled)
        for (Avatar* avatar : m_avatars) avatar->ShowPose();
    m_posesCulled = false;
}

void PlayerController::Init(Snow::Transform* /*playerInitPos*/)
{
    static const std::string humanPool(Consts::Resource::Human);
    Snow::SceneObject* obj = Quarn::Singleton<Quarn::Pool::PoolManager>::Instance()->GetObject(humanPool);
    m_initAvatar = obj ? obj->GetComponent<Avatar>() : nullptr;
    if (!m_initAvatar)
        return;
    AddAvatars(m_initAvatar, false);
    if (MainCamera* cam = MainCamera::Instance())
        cam->SetTarget(&m_initAvatar->GetTransform());
}

// The flags are lowered while the list still names the avatars; one left raised would make
// AddAvatars refuse that avatar when it is used again.
void PlayerController::Reset()
{
    for (Avatar* avatar : m_avatars) avatar->SetInCrowd(false);
    m_avatars.clear();
}

void PlayerController::AddAvatars(Avatar* avatar, bool showEffect)
{
    SNOW_FAIL_IF(!avatar, "AddAvatars takes an avatar to join the crowd");
    if (avatar->IsInCrowd())
        return;
    avatar->SetModelTag(Consts::Tag::Player);
    avatar->SetModelLayer(Snow::Layers::NameToLayer("Player"));
    avatar->GetTransform().SetEulerAngles(Snow::Vector3(0.0f));
    avatar->Init(m_initSpeed);
    avatar->PlayAnim(PlayerAnim::Ski);
    if (showEffect)
        avatar->VisibleSaveEffect(true);
    avatar->SetInCrowd(true);
    m_avatars.push_back(avatar);
}

void PlayerController::RemoveAvatar(Avatar* avatar)
{
    SNOW_FAIL_IF(!avatar, "RemoveAvatar takes an avatar of the crowd");
    if (!avatar->IsInCrowd())
        return;
    // Joining order matters (ties go to the earlier avatar), so the list is erased in place, not swapped.
    auto it = std::find(m_avatars.begin(), m_avatars.end(), avatar);
    if (it != m_avatars.end())
        m_avatars.erase(it);
    avatar->SetInCrowd(false);

    MainCamera* cam = MainCamera::Instance();
    if (cam && cam->IsTheSameTarget(&avatar->GetTransform()))
    {
        if (!m_avatars.empty())
        {
            Avatar* chosen = nullptr;
            float maxZ = 0.0f;
            for (Avatar* a : m_avatars)
            {
                const float z = a->GetTransform().Position().z;
                if (z > maxZ)
                {
                    maxZ = z;
                    chosen = a;
                }
            }
            if (chosen)
                cam->SetTarget(&chosen->GetTransform());
            else
                ChangeStateToFailed();
        }
        else
        {
            cam->SetTarget(nullptr);
            if (CurrentState() == GameState::Play)
                ChangeStateToFailed();
        }
    }

    Quarn::Singleton<Quarn::Event::EventManager>::Instance()->SendEvent(
        EventId(EGameEventTypes::ON_AVATAR_LEAVE_TEAM), avatar);
}
