#include "game/ui/CrowdCountUI.h"

#include "engine/render/TextMesh.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "game/base/GameFlow.h"
#include "framework/events/Singleton.h"
#include "framework/pools/PoolManager.h"
#include "game/base/Consts.h"
#include "game/course/CourseTuning.h"
#include "game/crowd/Avatar.h"
#include "game/crowd/CrowdSpan.h"
#include "game/crowd/PlayerController.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace
{
constexpr float kPunch = 0.35f;
constexpr float kPunchTime = 0.25f;
constexpr float kFlashTime = 0.45f;
// Half the width of a two-digit count, and how far out it may stand (over a bank, inside the view).
constexpr float kHalfWidth = 0.75f;
constexpr float kLimitX = 5.0f;
// A gate's label shows over the crowd's hindmost row while the gate lies this far behind that row up to
// this far ahead of it (the label stands lower than the number, which rides higher). [Units: world z]
constexpr float kLabelBehind = 3.0f;
constexpr float kLabelAhead = 1.0f;
// How quickly the number glides to a new place. [Units: per second]
constexpr float kGlideRate = 12.0f;

bool CrowdRuns()
{
    const GameFlow* mgr = GameFlow::Instance();
    return mgr && (mgr->State() == GameState::Play || mgr->State() == GameState::Finish);
}
}  // namespace

void CrowdCountUI::LateTick(float dt)
{
    if (!m_countTxt)
        return;
    const PlayerController* ctrl = PlayerController::Instance();
    const int count = ctrl ? ctrl->GetAvatarCount() : 0;
    Snow::SceneObject& label = m_countTxt->GetSceneObject();
    if (count <= 0 || !CrowdRuns())
    {
        if (label.ActiveSelf())
            label.SetActive(false);
        m_shown = -1;
        return;
    }

    // Over the middle of the crowd, across the slope, and over its hindmost row along it, which the camera
    // shows highest: the number then stands above every head and never hides a skier. The crowd keeps its
    // shape, so the number keeps its place over it.
    const CrowdSpan span = CrowdSpan::Of(ctrl->Avatars());
    const float wantX = ClearOfGateLabels(span.centre.x, span.backZ);
    const bool appearing = !label.ActiveSelf();
    m_x = appearing ? wantX : m_x + (wantX - m_x) * std::min(1.0f, kGlideRate * dt);
    GetTransform().SetPosition(Snow::Vector3(m_x, span.centre.y + m_height, span.backZ));

    if (appearing)
        label.SetActive(true);
    if (count != m_shown)
        Show(count);
}

float CrowdCountUI::ClearOfGateLabels(float x, float backZ) const
{
    static const std::string gatePool(Consts::Resource::GrowthPlatform);
    auto* pools = Quarn::Singleton<Quarn::Pool::PoolManager>::Instance();
    if (!pools->HasPool(gatePool))
        return x;
    const float gateHalf = 0.5f * CourseTuning::GateSize.x;
    for (const Snow::Ref<Snow::SceneObject>& ref : pools->GetAllObjs(gatePool))
    {
        const Snow::SceneObject* obj = ref.Get();
        if (!obj || !obj->ActiveInHierarchy())
            continue;
        const Snow::Vector3 g = obj->GetTransform().Position();
        if (g.z < backZ - kLabelBehind || g.z > backZ + kLabelAhead || std::abs(g.x - x) >= gateHalf + kHalfWidth)
            continue;
        // Beside the gate, on the side the crowd's middle is; the other side when that one leaves the view.
        const float beside = gateHalf + kHalfWidth;
        const float first = x >= g.x ? g.x + beside : g.x - beside;
        const float second = x >= g.x ? g.x - beside : g.x + beside;
        return std::abs(first) <= kLimitX ? first : std::abs(second) <= kLimitX ? second : x;
    }
    return x;
}

void CrowdCountUI::Show(int count)
{
    const bool first = m_shown < 0;
    const bool grew = count > m_shown;
    m_shown = count;
    m_countTxt->SetText(std::to_string(count));
    if (first)
    {
        m_countTxt->SetColor(m_color);
        return;
    }
    Snow::Transform& t = m_countTxt->GetTransform();
    if (grew)
    {
        Snow::Tweens::Kill(&t, true);
        t.SetLocalScale(Snow::Vector3(1.0f));
        Snow::Tweens::PunchScale(t, Snow::Vector3(kPunch), kPunchTime, 6, 0.5f);
        return;
    }
    Snow::TextMesh* text = m_countTxt;
    Snow::Tweens::Kill(text, false);
    text->SetColor(m_loseColor);
    Snow::Tweens::ToColor([text] { return text->GetColor(); }, [text](const Snow::Color& c) { text->SetColor(c); },
                          m_color, kFlashTime)
        .SetEase(Snow::Ease::InCirc)
        .SetTarget(text);
}

void CrowdCountUI::OnDisable()
{
    m_shown = -1;
}
