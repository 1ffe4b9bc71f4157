#include "game/objects/TreeObj.h"

#include "engine/physics/Collider.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "framework/events/EventManager.h"
#include "framework/events/Singleton.h"
#include "game/base/Consts.h"
#include "game/base/GameEnums.h"
#include "game/base/GameFlow.h"
#include "game/base/PayloadJson.h"
#include "game/crowd/CrowdSpan.h"
#include "game/crowd/PlayerController.h"

#include <fmt/format.h>

namespace
{
// Half the width of a "+12" at the popup's size, and the farthest out it may stand: over the banks, still
// inside the view. [Units: world units]
constexpr float kPopupHalfWidth = 0.6f;
constexpr float kPopupLimitX = 5.1f;

struct Band
{
    int colorIdx;
    float factor;
    float duration;
};

Band BandOf(int streak)
{
    if (streak <= 3)
        return {0, 1.2f, 0.2f};
    if (streak <= 6)
        return {1, 1.3f, 0.3f};
    return {2, 1.5f, 0.4f};
}
}  // namespace

void TreeObj::OnCreate()
{
    m_scorePanelInitPos = m_scoreCanvas->GetTransform().LocalPosition();
    m_scorePanelInitScale = m_scoreCanvas->GetTransform().LocalScale();
}

void TreeObj::Init(const std::string& dataStr)
{
    if (dataStr.empty())
        return;
    m_treeModel->SetLocalScale(PayloadJson::ReadVector3(dataStr));
}

std::string TreeObj::PackData() const
{
    return PayloadJson::WriteVector3(m_treeModel->LocalScale());
}

void TreeObj::OnTriggerEnter(Snow::Collider& other)
{
    if (m_isOnAnim || !other.GetSceneObject().CompareTag(Consts::Tag::Player))
        return;
    m_isOnAnim = true;

    const float s = m_treeModel->LocalScale().x * 1.2f;
    Snow::Tweens::Scale(*m_treeModel, Snow::Vector3(s), 0.1f)
        .SetEase(Snow::Ease::InOutCubic)
        .SetLoops(2, Snow::LoopType::Yoyo);

    Quarn::Singleton<Quarn::Event::EventManager>::Instance()->SendEvent(
        EventId(EGameEventTypes::ON_TRIGGER_TREE));
    PlayScoreAnim();
}

void TreeObj::PlayScoreAnim()
{
    GameFlow* mgr = GameFlow::Instance();
    const int n = mgr ? mgr->CurrentFeverNum() : 0;
    const Band band = BandOf(n);

    // A template with fewer than three colours still shows its popup, in the last colour it has.
    if (!m_scoreColors.empty())
    {
        const size_t idx = std::min(static_cast<size_t>(band.colorIdx), m_scoreColors.size() - 1);
        m_scoreTxt->SetColor(m_scoreColors[idx]);
    }
    m_scoreTxt->SetText(fmt::format("+{0}", n));

    Snow::Transform& panel = m_scoreCanvas->GetTransform();
    panel.SetLocalPosition(m_scorePanelInitPos);
    // Beside the crowd on the tree's side, never over the skiers running past it.
    if (const PlayerController* ctrl = PlayerController::Instance())
    {
        Snow::Vector3 at = panel.Position();
        at.x = CrowdSpan::Of(ctrl->Avatars()).BesideX(at.x, kPopupHalfWidth, kPopupLimitX);
        panel.SetPosition(at);
    }
    m_scoreCanvas->SetActive(true);
    SetScoreAlpha(1.0f);
    panel.SetLocalScale(m_scorePanelInitScale);

    Snow::Tweens::Scale(panel, m_scorePanelInitScale * band.factor, band.duration)
        .SetEase(Snow::Ease::InOutCubic)
        .SetLoops(2, Snow::LoopType::Yoyo);
    Snow::Tweens::LocalMoveY(panel, m_scorePanelInitPos.y + 1.5f, 0.5f)
        .SetEase(Snow::Ease::OutQuint)
        .SetSnapping(false)
        .OnComplete([this] { OnMoveScoreCompleted(); });
}

void TreeObj::OnMoveScoreCompleted()
{
    Snow::Tweens::ToFloat([this] { return m_scoreAlpha; }, [this](float a) { SetScoreAlpha(a); }, 0.0f, 0.2f)
        .SetTarget(&m_scoreAlpha)
        .SetLink(GetLifetime());
}

void TreeObj::SetScoreAlpha(float alpha)
{
    m_scoreAlpha = alpha;
    Snow::Color c = m_scoreTxt->GetColor();
    c.a = alpha;
    m_scoreTxt->SetColor(c);
    Snow::Color o = m_scoreTxt->OutlineColor();
    o.a = alpha;
    m_scoreTxt->SetOutline(o, m_scoreTxt->OutlineWidth());
}

void TreeObj::OnDisable()
{
    Reset();
}

void TreeObj::Reset()
{
    m_isOnAnim = false;
    if (Snow::TweenSystem* tweens = GetSceneObject().GetScene().FindSystem<Snow::TweenSystem>())
        tweens->Kill(m_treeModel, true);
    m_scoreCanvas->SetActive(false);
}
