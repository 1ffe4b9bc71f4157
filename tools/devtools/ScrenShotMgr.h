#pragma once

#include "tools/devtools/ScreenShotToFolder.h"

/// The same tool as `ScreenShotMgr` under the name older scenes use for it.
class ScrenShotMgr final : public ScreenShotToFolder
{
};
