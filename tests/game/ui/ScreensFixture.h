#pragma once

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/tween/Tweens.h"
#include "game/content/GameContent.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <string_view>

namespace SnowTest
{

/// The game's windows and screens made from their templates in an empty headless scene, on a fresh
/// preference store in memory.
class ScreensTest : public EngineTest
{
protected:
    ScreensTest()
    {
        RegisterGameContent();
        Snow::PlayerPrefs::Close();
    }
    ~ScreensTest() override { Snow::PlayerPrefs::Close(); }

    /// Instantiates the template at `path` and answers its component T.
    template <typename T>
    T& Make(std::string_view path)
    {
        Snow::SceneObject* obj = GetScene().Instantiate(path);
        EXPECT_NE(obj, nullptr) << path;
        T* t = obj ? obj->GetComponent<T>() : nullptr;
        EXPECT_NE(t, nullptr) << path;
        return *t;
    }

    /// Tweens still running on `target` (counted by killing them).
    static int TweensOn(const void* target) { return Snow::Tweens::Kill(target, false); }
};

inline bool IsShown(const Snow::Component* c)
{
    return c && c->GetSceneObject().ActiveInHierarchy();
}
inline bool IsShown(const Snow::SceneObject* o)
{
    return o && o->ActiveInHierarchy();
}
inline bool IsShown(const Snow::Transform* t)
{
    return t && t->GetSceneObject().ActiveInHierarchy();
}

}  // namespace SnowTest
