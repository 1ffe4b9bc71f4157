#pragma once

#include "engine/scene/Component.h"

namespace Snow
{

/// Clips everything below its object to its rect, for drawing and for the pointer. Switched by the
/// component's enable flag.
class RectMask : public Component
{
};

}  // namespace Snow
