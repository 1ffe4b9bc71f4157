#pragma once

#include "tools/devtools/ScreenShotToFolder.h"

/// Space saves the screen into a system folder as numbered pictures (see `ScreenShotToFolder`).
class ScreenShotMgr final : public ScreenShotToFolder
{
};
