#pragma once

#include "framework/utils/QuarnGameUtility.h"

namespace Quarn::Utils
{

/// The former home of the UI raycast and batch-creation functions, which are part of the game utilities.
/// New code names `QuarnGameUtility`.
using QuarnUIUtility = QuarnGameUtility;

}  // namespace Quarn::Utils
