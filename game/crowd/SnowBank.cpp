/*
 * The face is read from the transform at each call, so a moved bank stays current.
 */
#include "game/crowd/SnowBank.h"

#include "engine/scene/Transform.h"

float SnowBank::InnerFaceX() const
{
    return GetTransform().Position().x;
}
