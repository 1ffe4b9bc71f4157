#include "game/ui/PlayerNameUI.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/events/Singleton.h"
#include "game/crowd/MainCamera.h"
#include "game/ui/PlayerNameMgr.h"

void PlayerNameUI::Init(const std::string& nameTxt)
{
    m_nameTxt->SetText(nameTxt);
    m_flag->SetSprite(Quarn::Singleton<PlayerNameMgr>::Instance()->PickRandomFlag());
}

void PlayerNameUI::Tick(float)
{
    MainCamera* cam = MainCamera::Instance();
    if (!cam)
        return;
    // Facing the way the camera faces (not facing the camera's position) keeps every tag on screen flat
    // and equally readable, wherever it stands in the picture.
    const Snow::Quaternion camRotation = cam->GetTransform().Rotation();
    GetTransform().SetRotation(Snow::LookRotation(camRotation * Snow::Vector3(0.0f, 0.0f, 1.0f),
                                                  camRotation * Snow::Vector3(0.0f, 1.0f, 0.0f)));
}
