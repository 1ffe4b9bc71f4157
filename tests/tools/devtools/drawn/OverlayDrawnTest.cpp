#include "engine/render/PngWriter.h"
#include "engine/window/DevGui.h"
#include "tests/tools/devtools/drawn/DevToolsWindow.h"
#include "tools/devtools/DeveloperTools.h"
#include "tools/devtools/HUDFPS.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace SnowTest
{
namespace
{

void PushF1()
{
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP})
    {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.scancode = SDL_SCANCODE_F1;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        SDL_PushEvent(&e);
    }
}

// Whether the frame-rate window was part of an overlay frame since the last call.
bool OverlayDrewTheWindow(int& lastOverlayFrame)
{
    ImGuiWindow* w = ImGui::FindWindowByName("##0");
    const bool drawn =
        w && ImGui::GetFrameCount() != lastOverlayFrame && w->LastFrameActive == ImGui::GetFrameCount();
    lastOverlayFrame = ImGui::GetFrameCount();
    return drawn;
}

// Keeps what the window showed, overlay included, in $SNOW_SHOT_DIR. It reads the back buffer after the
// swap, which only some drivers keep (Mesa's software one does), so it is for looking, never for checks.
void MaybeKeepWindow(const char* name)
{
    const char* dir = std::getenv("SNOW_SHOT_DIR");
    if (!dir || !*dir)
        return;
    const int w = Snow::Screen::Width();
    const int h = Snow::Screen::Height();
    std::vector<Snow::Color32> rows(static_cast<size_t>(w) * static_cast<size_t>(h));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    std::vector<Snow::Color32> fromTop(rows.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            fromTop[static_cast<size_t>(y * w + x)] = rows[static_cast<size_t>((h - 1 - y) * w + x)];
    Snow::PngWriter::Write(std::string(dir) + "/" + name, w, h, fromTop, 3);
}

using OverlayDrawn = DevToolsWindow;

TEST_F(OverlayDrawn, F1HidesAndShowsTheFrameRateWindow)
{
    BuildScene(Snow::Color::FromBytes(40, 90, 200));
    Snow::SceneObject* tools = AddDeveloperTools(GetScene());
    HUDFPS* hud = tools->GetComponent<HUDFPS>();
    ASSERT_NE(hud, nullptr);
    int last = -1;
    RunFrames(3);
    EXPECT_TRUE(OverlayDrewTheWindow(last));
    EXPECT_EQ(hud->m_startRect.x, 10.0f);
    EXPECT_EQ(hud->m_startRect.height, 0.1f * static_cast<float>(Snow::Screen::Height()));

    PushF1();
    RunFrames(3);
    EXPECT_FALSE(Snow::DevGui::Visible());
    EXPECT_FALSE(OverlayDrewTheWindow(last));

    PushF1();
    RunFrames(3);
    for (int i = 0; i < 600 && hud->Fps().empty(); ++i) RunFrames(1);
    EXPECT_TRUE(Snow::DevGui::Visible());
    EXPECT_TRUE(OverlayDrewTheWindow(last));
    EXPECT_FALSE(hud->Fps().empty());
    MaybeKeepWindow("devtools_overlay.png");
}

}  // namespace
}  // namespace SnowTest
