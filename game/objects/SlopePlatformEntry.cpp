#include "game/objects/SlopePlatformEntry.h"

#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "game/base/Consts.h"
#include "game/base/PayloadJson.h"
#include "game/crowd/Avatar.h"
#include "game/crowd/AvatarModelRoot.h"

void SlopePlatformEntry::Init(const std::string& dataStr)
{
    if (dataStr.empty())
        return;
    m_slopeModel->SetLocalScale(PayloadJson::ReadVector3(dataStr));
}

std::string SlopePlatformEntry::PackData() const
{
    return PayloadJson::WriteVector3(m_slopeModel->LocalScale());
}

void SlopePlatformEntry::OnTriggerEnter(Snow::Collider& other)
{
    CheckIsEnterSlope(other, true);
}

void SlopePlatformEntry::OnTriggerExit(Snow::Collider& other)
{
    CheckIsEnterSlope(other, false);
}

void SlopePlatformEntry::CheckIsEnterSlope(Snow::Collider& other, bool isEnter)
{
    Snow::SceneObject& obj = other.GetSceneObject();
    if (!obj.CompareTag(Consts::Tag::Player))
        return;
    if (auto* model = obj.GetComponent<AvatarModelRoot>())
        if (Avatar* avatar = model->Avatar())
            avatar->IsEnterSlopePlatform(isEnter);
}
