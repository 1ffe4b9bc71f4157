#pragma once

#include "framework/utils/SceneObjectUtils.h"

namespace Quarn::Utils
{

/// The former home of `FitScreen` and `InputToWorldPosition`, which are part of the scene-object
/// utilities. New code names `SceneObjectUtils`.
using SceneObjectUIUtils = SceneObjectUtils;

}  // namespace Quarn::Utils
