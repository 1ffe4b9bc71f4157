#include "game/ui/GrayoutHelper.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/GrayscaleEffect.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/Text.h"

void GrayoutHelper::OnCreate()
{
    Init();
}

void GrayoutHelper::Init()
{
    if (m_isInit)
        return;
    m_isInit = true;

    std::vector<Snow::Image*> images;
    GetSceneObject().GetComponentsInChildren(images);
    for (Snow::Image* image : images)
    {
        Snow::SceneObject& obj = image->GetSceneObject();
        Snow::GrayscaleEffect* effect = obj.GetComponent<Snow::GrayscaleEffect>();
        if (!effect)
        {
            effect = obj.AddComponent<Snow::GrayscaleEffect>();
            effect->SetMode(Snow::UIEffectMode::Grayscale);
        }
        effect->SetEnabled(false);
        m_allEffects.emplace_back(effect);
    }

    std::vector<Snow::Text*> texts;
    GetSceneObject().GetComponentsInChildren(texts);
    for (Snow::Text* text : texts)
    {
        Snow::SceneObject& obj = text->GetSceneObject();
        const int key = obj.GetInstanceID();
        if (m_txtInfos.contains(key))
            continue;
        GrayoutTxtData data;
        data.UiTxt = text;
        data.SourceTxtColor = text->GetColor();
        if (Snow::Outline* outline = obj.GetComponent<Snow::Outline>())
        {
            data.UiOutline = outline;
            data.SourceOutlineColor = outline->EffectColor();
        }
        if (Snow::Shadow* shadow = obj.GetComponent<Snow::Shadow>())
        {
            data.UiShadow = shadow;
            data.SourceShadowColor = shadow->EffectColor();
        }
        m_txtInfos.emplace(key, data);
    }
}

void GrayoutHelper::SetGray(bool enable)
{
    m_isGray = enable;
    Init();
    for (const Snow::Ref<Snow::GrayscaleEffect>& effect : m_allEffects)
        if (effect)
            effect->SetEnabled(enable);
    for (auto& [id, info] : m_txtInfos)
    {
        if (!info.UiTxt)
            continue;
        if (enable)
        {
            info.UiTxt->SetColor(Snow::Color::White());
            if (info.UiOutline)
                info.UiOutline->SetEffectColor(kGray);
            if (info.UiShadow)
                info.UiShadow->SetEffectColor(kGray);
        }
        else
        {
            info.UiTxt->SetColor(info.SourceTxtColor);
            if (info.UiOutline)
                info.UiOutline->SetEffectColor(info.SourceOutlineColor);
            // With only an outline both references name it; its own recorded colour is the same either way.
            if (info.UiShadow)
                info.UiShadow->SetEffectColor(info.SourceShadowColor);
        }
    }
}
