#include "game/objects/FinishLine.h"

#include "engine/physics/Collider.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/SceneObject.h"
#include "framework/events/Singleton.h"
#include "game/base/Consts.h"
#include "game/base/GameFlow.h"
#include "game/data/PlayerDataMgr.h"

#include <fmt/format.h>

void FinishLine::OnCreate()
{
    Reset();
}

void FinishLine::OnDisable()
{
    Reset();
}

void FinishLine::Reset()
{
    m_isTrigger = false;
    for (Snow::SceneObject* fx : m_victoryEffects) fx->SetActive(false);
    m_levelCompletedTxt->GetSceneObject().SetActive(false);
}

void FinishLine::OnTriggerEnter(Snow::Collider& other)
{
    if (m_isTrigger || !other.GetSceneObject().CompareTag(Consts::Tag::Player))
        return;
    m_isTrigger = true;
    // The banner names the level just completed, so it is written before the manager raises the level.
    m_levelCompletedTxt->SetText(
        fmt::format("Level {0} Completed", Quarn::Singleton<PlayerDataMgr>::Instance()->MapLevel()));
    GameFlow* mgr = GameFlow::Instance();
    if (!mgr)
        return;
    mgr->OnFinishLine();
    // Only a crossing that won the level earns the banner: not one outside play, nor the line of a course
    // that could not be built.
    if (mgr->State() != GameState::Finish)
        return;
    m_levelCompletedTxt->GetSceneObject().SetActive(true);
    for (Snow::SceneObject* fx : m_victoryEffects) fx->SetActive(true);
}
