#include "game/ui/StartUI.h"

#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/base/GameFlow.h"
#include "game/ui/MenuKeys.h"
#include "game/ui/PauseUI.h"

void StartUI::Init()
{
    m_finger->SetLocalPosition(m_fingerInitPos->LocalPosition());
    Snow::Tweens::Kill(m_finger, false);
    Snow::Tweens::LocalMoveX(*m_finger, m_fingerTarget->LocalPosition().x, 2.0f)
        .SetEase(Snow::Ease::InOutCubic)
        .SetLoops(-1, Snow::LoopType::Yoyo)
        .SetSnapping(false);
}

void StartUI::OnTap()
{
    if (GameFlow* mgr = GameFlow::Instance())
        mgr->OnStartUITap();
}

void StartUI::Tick(float)
{
    // Without a pointer, Return, Space or the pad's A is the tap.
    if (Actived() && !PauseUI::AnyPaused() && MenuKeys::Submit())
        OnTap();
}

void StartUI::OnDisable()
{
    Snow::Tweens::Kill(m_finger, false);
}
