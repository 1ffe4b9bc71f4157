#include "game/ui/Toast.h"

#include "engine/core/Time.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"

void Toast::Show(const std::string& text)
{
    Snow::Scene* scene = Snow::Scene::CurrentOrNull();
    if (Toast* toast = scene ? scene->FindFirstActive<Toast>() : nullptr)
        toast->Open(text);
}

void Toast::Open(const std::string& text)
{
    m_showing = text;
    m_left = kSeconds;
    if (m_text)
        m_text->SetText(text);
    if (m_root)
        m_root->SetActive(true);
}

void Toast::Tick(float)
{
    if (m_showing.empty())
        return;
    m_left -= Snow::Time::UnscaledDeltaTime();
    if (m_left > 0.0f)
        return;
    m_showing.clear();
    if (m_root)
        m_root->SetActive(false);
}
