/*
 * Ties a graphic to its layout: creation already ensures a rect transform, so layout code finds
 * one before `GetRectTransform` is called.
 */
#include "engine/ui/Graphic.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Snow
{

void Graphic::OnCreate()
{
    RectTransform::Of(GetSceneObject());
}

RectTransform& Graphic::GetRectTransform()
{
    return RectTransform::Of(GetSceneObject());
}

Canvas* Graphic::GetCanvas() const
{
    return GetSceneObject().GetComponentInParent<Canvas>();
}

}  // namespace Snow
