#include "engine/window/DevGui.h"
#include "tests/support/EngineFixture.h"
#include "tools/devtools/HUDFPS.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>

namespace SnowTest
{
namespace
{

// A Dear ImGui context without a window or GPU: frames are laid out and their draw lists inspected.
class HUDFPSDrawing : public EngineTest
{
protected:
    HUDFPSDrawing()
    {
        m_context = ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DisplaySize = ImVec2(1080.0f, 1920.0f);
        io.DeltaTime = 1.0f / 60.0f;
        ImGui::StyleColorsDark();
    }
    ~HUDFPSDrawing() override { ImGui::DestroyContext(m_context); }

    HUDFPS* AddHud()
    {
        HUDFPS* hud = GetScene().CreateObject("FPS")->AddComponent<HUDFPS>();
        RunFrames(40);
        return hud;
    }

    /// One overlay frame with the pointer at `mouse` (pixels from the top-left), button 0 held or not.
    void Frame(ImVec2 mouse = ImVec2(-1.0f, -1.0f), bool held = false)
    {
        ImGuiIO& io = ImGui::GetIO();
        if (!io.Fonts->IsBuilt())
        {
            unsigned char* px = nullptr;
            int w = 0;
            int h = 0;
            io.Fonts->GetTexDataAsRGBA32(&px, &w, &h);
        }
        io.MousePos = mouse;
        io.MouseDown[0] = held;
        ImGui::NewFrame();
        Snow::DevGui::RunDrawers();
        ImGui::Render();
    }

    static ImGuiWindow* Window() { return ImGui::FindWindowByName("##0"); }

    /// Bounds of the vertices drawn in `color` by the window, or an empty box when there are none.
    static ImRect VerticesOf(ImU32 color)
    {
        ImRect box(ImVec2(1e9f, 1e9f), ImVec2(-1e9f, -1e9f));
        for (const ImDrawVert& v : Window()->DrawList->VtxBuffer)
            if (v.col == color)
                box.Add(v.pos);
        return box;
    }

    ImGuiContext* m_context = nullptr;
};

TEST_F(HUDFPSDrawing, TheLabelFillsTheWindowWrappedAndCentredAtAThirdOfItsHeightInTheRateColour)
{
    HUDFPS* hud = AddHud();
    ASSERT_EQ(hud->Fps(), "60.0");
    EXPECT_FALSE(hud->Style().has_value()) << "the style is made on the first drawing";
    Frame();

    ASSERT_TRUE(hud->Style().has_value());
    EXPECT_EQ(hud->Style()->fontSize, 64);
    EXPECT_EQ(hud->Style()->textColor, Snow::Color::White());
    ImGuiWindow* w = Window();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Pos.x, 10.0f);
    EXPECT_EQ(w->Pos.y, 10.0f);
    EXPECT_EQ(w->Size.x, 162.0f);
    EXPECT_EQ(w->Size.y, 192.0f);

    const ImRect text = VerticesOf(IM_COL32(0, 255, 0, 255));
    ASSERT_LT(text.Min.x, text.Max.x) << "the label is drawn green at 60 frames a second";
    // "60.0 FPS" at 64 pixels is wider than the window: the rate above, "FPS" below.
    EXPECT_GT(text.GetHeight(), 80.0f);
    EXPECT_LE(text.GetHeight(), 128.0f);
    EXPECT_GE(text.Min.x, 10.0f);
    EXPECT_LE(text.Max.x, 10.0f + 162.0f);
    EXPECT_NEAR(text.GetCenter().x, 10.0f + 81.0f, 4.0f);
    EXPECT_NEAR(text.GetCenter().y, 10.0f + 96.0f, 12.0f);
    EXPECT_EQ(hud->m_startRect, (Snow::Rect{10.0f, 10.0f, 162.0f, 192.0f}));
}

TEST_F(HUDFPSDrawing, WithoutColourUpdatesTheLabelStaysWhite)
{
    HUDFPS* hud = AddHud();
    hud->m_updateColor = false;
    Frame();
    const ImRect white = VerticesOf(IM_COL32_WHITE);
    EXPECT_LT(white.Min.x, white.Max.x);
    const ImRect green = VerticesOf(IM_COL32(0, 255, 0, 255));
    EXPECT_GT(green.Min.x, green.Max.x) << "nothing green";
}

TEST_F(HUDFPSDrawing, DraggingMovesTheWindowOnlyWhenAllowedAndTheRectangleFollows)
{
    for (bool allowDrag : {true, false})
    {
        HUDFPS* hud = AddHud();
        hud->m_allowDrag = allowDrag;
        Frame();
        Frame(ImVec2(50.0f, 50.0f));
        Frame(ImVec2(50.0f, 50.0f), true);
        Frame(ImVec2(150.0f, 250.0f), true);
        Frame(ImVec2(150.0f, 250.0f));
        const Snow::Rect expected =
            allowDrag ? Snow::Rect{110.0f, 210.0f, 162.0f, 192.0f} : Snow::Rect{10.0f, 10.0f, 162.0f, 192.0f};
        EXPECT_EQ(hud->m_startRect, expected) << "allowDrag " << allowDrag;
        GetScene().DestroyImmediate(&hud->GetSceneObject());
        Frame();
    }
}

TEST_F(HUDFPSDrawing, ARectangleSetFromOutsideMovesTheWindowThere)
{
    HUDFPS* hud = AddHud();
    Frame();
    hud->m_startRect = {300.0f, 400.0f, 200.0f, 90.0f};
    Frame();
    ImGuiWindow* w = Window();
    EXPECT_EQ(w->Pos.x, 300.0f);
    EXPECT_EQ(w->Pos.y, 400.0f);
    EXPECT_EQ(w->Size.x, 200.0f);
    EXPECT_EQ(w->Size.y, 90.0f);
    EXPECT_EQ(hud->m_startRect, (Snow::Rect{300.0f, 400.0f, 200.0f, 90.0f}));
    EXPECT_EQ(hud->Style()->fontSize, 64) << "the style was made once";
}

}  // namespace
}  // namespace SnowTest
