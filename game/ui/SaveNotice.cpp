#include "game/ui/SaveNotice.h"

#include "engine/scene/SceneObject.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Text.h"

#include <utility>

void SaveNotice::Tick(float dt)
{
    std::string problem = Snow::PlayerPrefs::SaveProblem();
    if (!problem.empty())
    {
        m_sinceRetry += dt;
        if (m_sinceRetry >= kRetryInterval)
        {
            m_sinceRetry = 0.0f;
            Snow::PlayerPrefs::RetrySave();
            problem = Snow::PlayerPrefs::SaveProblem();
        }
    }
    else
        m_sinceRetry = 0.0f;
    if (!m_noticeTxt && !problem.empty() && m_makeNotice)
        std::exchange(m_makeNotice, nullptr)(*this);
    if (!m_noticeTxt)
        return;
    Snow::SceneObject& root = m_noticeRoot ? *m_noticeRoot : m_noticeTxt->GetSceneObject();
    if (problem == m_shown && root.ActiveSelf() == !problem.empty())
        return;
    m_shown = problem;
    if (!problem.empty())
        m_noticeTxt->SetText("Progress cannot be saved: " + problem);
    root.SetActive(!problem.empty());
}
