#include "tests/support/TestWindow.h"
#include "engine/app/Engine.h"
#include "engine/platform/Input.h"
#include "engine/render/PngWriter.h"
#include "engine/scene/Scene.h"
#include "engine/window/DevGui.h"
#include "engine/window/SdlPlatform.h"
#include "game/content/GameContent.h"
#include "tools/patterneditor/PatternEditor.h"
#include "tools/patterneditor/PatternEditorScene.h"
#include "tools/patterneditor/PatternEditorView.h"

#include "engine/render/Camera.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{

// The window as shown, panel included: the back buffer read after the swap, which Mesa's software driver
// keeps. Rows from the top.
std::vector<Snow::Color32> ReadWindow(int w, int h)
{
    std::vector<Snow::Color32> rows(static_cast<size_t>(w) * static_cast<size_t>(h));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    std::vector<Snow::Color32> fromTop(rows.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            fromTop[static_cast<size_t>(y * w + x)] = rows[static_cast<size_t>((h - 1 - y) * w + x)];
    return fromTop;
}

class PatternEditorDrawn : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto platform = SnowTest::OpenTestWindow();
        if (!platform)
            GTEST_SKIP() << SnowTest::kNoWindow;
        m_engine = std::make_unique<Snow::Engine>(std::move(platform));
        Snow::DevGui::SetVisible(true);
        RegisterGameContent();
    }
    void TearDown() override { m_engine.reset(); }

    std::unique_ptr<Snow::Engine> m_engine;
};

TEST_F(PatternEditorDrawn, ShowsThePatternFromAboveWithItsPanel)
{
    RegisterPatternEditorScene(3);
    ASSERT_TRUE(m_engine->GetScene().LoadSceneNow("PatternEditor"));
    std::vector<PatternEditor*> editors;
    m_engine->GetScene().FindAllActive(editors);
    ASSERT_EQ(editors.size(), 1u);
    // Select the last gate in the first 80 units and look at it, so the panel shows a payload.
    const auto& entries = editors[0]->Entries();
    int gate = -1;
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].data.UnitName == "GrowthPlatform" && entries[i].data.Pos.z < 80.0f)
            gate = static_cast<int>(i);
    ASSERT_GE(gate, 0);
    editors[0]->Select(gate);
    auto* view = editors[0]->GetSceneObject().GetComponent<PatternEditorView>();
    ASSERT_NE(view, nullptr);
    view->SetViewZ(entries[static_cast<size_t>(gate)].data.Pos.z - 14.0f);
    for (int i = 0; i < 5; ++i) m_engine->Tick();

    ImGuiWindow* panel = ImGui::FindWindowByName("Pattern editor");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->LastFrameActive, ImGui::GetFrameCount());
    EXPECT_GT(panel->Pos.x, 0.5f * ImGui::GetIO().DisplaySize.x);
    // Objects stand from x = -4 to 4; with their discs all of that lies left of the panel.
    for (float x : {4.6f, -4.6f})
    {
        const Snow::Vector3 p = view->camera->WorldToScreenPoint({x, 0.0f, view->ViewZ()});
        EXPECT_GT(p.x, 0.0f) << x;
        EXPECT_LT(p.x, panel->Pos.x) << "x = " << x << " lies under the panel";
    }

    const int w = Snow::Screen::Width();
    const int h = Snow::Screen::Height();
    const std::vector<Snow::Color32> pixels = ReadWindow(w, h);
    // The course lies left of the panel: its trees put green on the snow there.
    int green = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w / 2; ++x)
        {
            const Snow::Color32& c = pixels[static_cast<size_t>(y * w + x)];
            if (c.g > c.r + 30 && c.g > c.b + 10)
                ++green;
        }
    EXPECT_GT(green, 200);
    if (const char* dir = std::getenv("SNOW_SHOT_DIR"); dir && *dir)
        Snow::PngWriter::Write(std::string(dir) + "/pattern-editor.png", w, h, pixels, 3);
}

// A press and release of the left button at a window point (pixels from the top-left). The pointer
// really moves there, since the overlay reads where it is; with `framesToGetThere` 0 it arrives with the
// press, as a tap on a touch screen or a quick flick of the mouse does.
void ClickAt(Snow::Engine& engine, int x, int y, int framesToGetThere)
{
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    SDL_WarpMouseInWindow(window, x, y);
    for (int i = 0; i < framesToGetThere; ++i) engine.Tick();
    for (bool down : {true, false})
    {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = SDL_GetWindowID(window);
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
        for (int i = 0; i < 2; ++i) engine.Tick();
    }
}

TEST_F(PatternEditorDrawn, APressInTheViewRightAfterAClickInThePanelPicksAnObject)
{
    RegisterPatternEditorScene(3);
    ASSERT_TRUE(m_engine->GetScene().LoadSceneNow("PatternEditor"));
    std::vector<PatternEditor*> editors;
    m_engine->GetScene().FindAllActive(editors);
    ASSERT_EQ(editors.size(), 1u);
    PatternEditor& editor = *editors[0];
    auto* view = editor.GetSceneObject().GetComponent<PatternEditorView>();
    ASSERT_NE(view, nullptr);
    for (int i = 0; i < 5; ++i) m_engine->Tick();

    ImGuiWindow* panel = ImGui::FindWindowByName("Pattern editor");
    ASSERT_NE(panel, nullptr);
    const int h = Snow::Screen::Height();
    // Objects in the left part of the view, clear of the panel.
    std::vector<std::pair<int, Snow::Vector2>> targets;
    const auto& entries = editor.Entries();
    for (size_t i = 0; i < entries.size(); ++i)
    {
        if (!entries[i].object)
            continue;
        const Snow::Vector3 p = view->camera->WorldToScreenPoint(entries[i].object->GetTransform().Position());
        if (p.x > 20.0f && p.x < panel->Pos.x - 40.0f && p.y > 40.0f && p.y < h - 40.0f)
            targets.emplace_back(static_cast<int>(i), Snow::Vector2(p.x, p.y));
        if (targets.size() == 3)
            break;
    }
    ASSERT_EQ(targets.size(), 3u);
    int previous = -1;
    for (const auto& [index, at] : targets)
    {
        // Anywhere in the panel, then straight onto an object in the view.
        ClickAt(*m_engine, static_cast<int>(panel->Pos.x + panel->Size.x * 0.5f),
                static_cast<int>(panel->Pos.y + panel->Size.y * 0.9f), 3);
        EXPECT_EQ(editor.Selected(), previous) << "a click in the panel reached the view";
        ClickAt(*m_engine, static_cast<int>(at.x), h - static_cast<int>(at.y), 0);
        EXPECT_EQ(editor.Selected(), index) << "the press in the view was ignored";
        previous = index;
    }
}

}  // namespace
