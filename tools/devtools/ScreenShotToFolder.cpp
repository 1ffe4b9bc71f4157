#include "tools/devtools/ScreenShotToFolder.h"

#include "engine/core/Log.h"
#include "engine/platform/Input.h"
#include "tools/devtools/DeveloperTools.h"

#include <fmt/format.h>

#include <climits>
#include <filesystem>
#include <system_error>

std::string ScreenShotToFolder::FolderPath() const
{
    return SystemFolders::GetFolderPath(SpecialFolderPath).string() + PathName;
}

std::string ScreenShotToFolder::FileName(const std::string& folder, int imgIdx)
{
    return fmt::format("{0}/ScreenShotImage{1}.png", folder, imgIdx);
}

void ScreenShotToFolder::Capture()
{
    StartRoutine(CaptureRoutine());
}

void ScreenShotToFolder::Tick(float /*dt*/)
{
    if (DeveloperKeyDown(Snow::KeyCode::Space))
        Capture();
}

Snow::Routine ScreenShotToFolder::CaptureRoutine()
{
    // Only at the end of the frame is everything drawn.
    co_await Snow::WaitForEndOfFrame{};
    // Pictures of earlier runs keep theirs: counting starts at 1 each run, past every number already taken.
    std::error_code ec;
    while (m_imgIdx < INT_MAX && std::filesystem::exists(FileName(FolderPath(), m_imgIdx), ec)) ++m_imgIdx;
    const std::string path = FileName(FolderPath(), m_imgIdx);
    if (!CaptureScreenshot(path))
        co_return;
    Snow::Log::Info("Screenshot saved to {0}", path);
    ++m_imgIdx;
}
