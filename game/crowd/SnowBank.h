#pragma once

#include "engine/scene/Component.h"

/// A snow bank along one side of the slope, on the object that carries its collider. A skier that runs into
/// it is held at its inner face and slides along it; a bank never knocks anyone out.
class SnowBank : public Snow::Component
{
public:
    /// Which way the bank lies from the slope: +1 toward world +x, -1 toward world -x. Set by the scene.
    float m_side = 1.0f;

    /// World x of the face the slope meets: the bank's own origin. [Units: world x]
    float InnerFaceX() const;
};
