#pragma once

#include "engine/platform/Input.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/EngineFixture.h"

#include <string>

namespace SnowTest
{

/// A headless engine on a 1080 x 1920 portrait screen, restored after each test, with helpers that build
/// small UI trees. Without a scaler a canvas unit is one pixel and the canvas centre is (540, 960).
class UITest : public EngineTest
{
protected:
    UITest() { ResetScreen(); }
    ~UITest() override { ResetScreen(); }

    static void ResetScreen()
    {
        Snow::Screen::SetSize(1080, 1920);
        Snow::Screen::ClearSafeArea();
        Snow::Screen::SetOrientation(Snow::ScreenOrientation::Portrait);
    }

    Snow::Canvas* MakeCanvas(const std::string& name = "Canvas")
    {
        Snow::SceneObject* obj = GetScene().CreateObject(name);
        obj->AddComponent<Snow::RectTransform>();
        return obj->AddComponent<Snow::Canvas>();
    }

    /// A rect of `size` centred `pos` away from its parent's centre.
    Snow::RectTransform* MakeRect(Snow::Component& parent, const std::string& name, Snow::Vector2 pos,
                                  Snow::Vector2 size)
    {
        Snow::RectTransform* rt = Snow::RectTransform::Create(GetScene(), name, &parent.GetTransform());
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        return rt;
    }

    Snow::Image* MakeImage(Snow::Component& parent, const std::string& name, Snow::Vector2 pos,
                           Snow::Vector2 size)
    {
        return MakeRect(parent, name, pos, size)->GetSceneObject().AddComponent<Snow::Image>();
    }

    /// Moves the pointer to `pixels` and runs one frame with the primary button as given.
    void PointerFrame(Snow::Vector2 pixels, bool pressed)
    {
        Snow::Input::SetRawPointer(pixels);
        Snow::Input::SetRawButton(0, pressed);
        RunFrames(1);
    }
    /// A press and a release at `pixels`, one frame each.
    void Tap(Snow::Vector2 pixels)
    {
        PointerFrame(pixels, true);
        PointerFrame(pixels, false);
    }
};

inline void ExpectRect(const Snow::Rect& r, float x, float y, float w, float h, float eps = 1e-3f)
{
    EXPECT_NEAR(r.x, x, eps);
    EXPECT_NEAR(r.y, y, eps);
    EXPECT_NEAR(r.width, w, eps);
    EXPECT_NEAR(r.height, h, eps);
}

}  // namespace SnowTest
