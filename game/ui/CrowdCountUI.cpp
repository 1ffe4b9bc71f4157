#include "game/ui/CrowdCountUI.h"

#include "engine/render/TextMesh.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "game/base/GameFlow.h"
#include "game/crowd/Avatar.h"
#include "game/crowd/PlayerController.h"

#include <algorithm>
#include <string>

namespace
{
constexpr float kPunch = 0.35f;
constexpr float kPunchTime = 0.25f;
constexpr float kFlashTime = 0.45f;

bool CrowdRuns()
{
    const GameFlow* mgr = GameFlow::Instance();
    return mgr && (mgr->State() == GameState::Play || mgr->State() == GameState::Finish);
}
}  // namespace

void CrowdCountUI::LateTick(float)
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
    Snow::Vector3 centre(0.0f);
    float back = ctrl->Avatars().front()->GetTransform().Position().z;
    for (const Avatar* a : ctrl->Avatars())
    {
        const Snow::Vector3 p = a->GetTransform().Position();
        centre += p;
        back = std::min(back, p.z);
    }
    centre /= static_cast<float>(count);
    GetTransform().SetPosition(Snow::Vector3(centre.x, centre.y + m_height, back));

    if (!label.ActiveSelf())
        label.SetActive(true);
    if (count != m_shown)
        Show(count);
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
