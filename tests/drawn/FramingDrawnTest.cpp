#include "engine/render/Camera.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"
#include "framework/events/Singleton.h"
#include "framework/pools/PoolManager.h"
#include "game/base/Consts.h"
#include "game/crowd/Avatar.h"
#include "game/crowd/AvatarModelRoot.h"
#include "game/crowd/PlayerController.h"
#include "game/flow/MainGameMgr.h"
#include "game/ui/CrowdCountUI.h"
#include "game/ui/HUD.h"
#include "game/ui/LevelProgressUI.h"
#include "game/ui/MainGameUIMgr.h"
#include "tests/drawn/DrawnGameFixture.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <string>

namespace SnowTest
{
namespace
{
// Top of a skier over its feet (the model stands about 1.8 tall). [Units: world units]
constexpr float kSkierHeight = 1.8f;

Snow::Camera& MainCam()
{
    Snow::Camera* camera = Snow::Camera::Main();
    EXPECT_NE(camera, nullptr);
    return *camera;
}

Snow::Vector2 OnScreen(const Snow::Vector3& world)
{
    const Snow::Vector3 p = MainCam().WorldToScreenPoint(world);
    return {p.x, p.y};
}

Snow::Rect Around(const Snow::Vector2& p, float half)
{
    return {p.x - half, p.y - half, 2.0f * half, 2.0f * half};
}
}  // namespace

class FramingDrawnHud : public DrawnGameTest
{
protected:
    // The lowest screen y of the HUD in play: the progress bar, its marker and the score (origin bottom-left).
    float HudBottom()
    {
        UIWindow* window = MainGameUIMgr::Instance()->FindUI(Consts::UI::LevelProgressUI);
        EXPECT_NE(window, nullptr);
        LevelProgressUI* progress = window ? window->GetSceneObject().GetComponent<LevelProgressUI>() : nullptr;
        EXPECT_NE(progress, nullptr);
        HUD* hud = Mgr().m_hud;
        EXPECT_NE(hud, nullptr);
        if (!progress || !hud)
            return 0.0f;
        float bottom = ScreenRect(*progress->m_root).y;
        bottom = std::min(bottom, ScreenRect(*progress->m_progressIconRoot).y);
        bottom = std::min(bottom, ScreenRect(hud->m_scoreTxt->GetSceneObject()).y);
        return bottom;
    }
};

// The crowd runs about a third of the way down the screen, the slope ahead below it; a skier at the top of
// a ramp jump, and the crowd's number, stay below every row of the HUD.
TEST_F(FramingDrawnHud, TheCrowdRunsAThirdOfTheWayDownClearOfTheHudEvenInARampJump)
{
    StartPlay();
    RunSeconds(0.5f);
    const Snow::Rect screen = ScreenArea();
    const float hudBottom = HudBottom();
    EXPECT_GT(hudBottom, screen.height * 0.85f) << "the HUD reaches down into the slope";

    PlayerController* player = PlayerController::Instance();
    Avatar* leader = player->Avatars().front();
    const Snow::Vector2 feet = OnScreen(leader->GetTransform().Position());
    const float down = 1.0f - feet.y / screen.height;
    EXPECT_GT(down, 0.28f) << "the crowd runs too near the top";
    EXPECT_LT(down, 0.45f) << "the crowd runs too far down, with little of the slope ahead in view";
    EXPECT_NEAR(feet.x, screen.width * 0.5f, screen.width * 0.05f);

    // A ramp just ahead: the leader's model rises 6 units and flips; its top never reaches the HUD.
    Snow::SceneObject* ramp = Quarn::Singleton<Quarn::Pool::PoolManager>::Instance()->GetObject(
        std::string(Consts::Resource::SlopePlatform));
    ASSERT_NE(ramp, nullptr);
    ramp->GetTransform().SetPosition(leader->GetTransform().Position() + Snow::Vector3(0.0f, 0.0f, 4.0f));
    bool jumped = false;
    float highest = 0.0f;
    float topOnScreen = 0.0f;
    const bool landed = RunUntil(
        [&]
        {
            if (!leader->IsInCrowd())
                return true;
            if (leader->IsEnterSlope())
            {
                jumped = true;
                const Snow::Vector3 model = leader->Model()->GetTransform().Position();
                highest = std::max(highest, model.y);
                topOnScreen = std::max(topOnScreen, OnScreen(model + Snow::Vector3(0, kSkierHeight, 0)).y);
            }
            return jumped && !leader->IsEnterSlope();
        },
        4.0f);
    ASSERT_TRUE(landed && leader->IsInCrowd()) << "the leader never jumped, or fell";
    EXPECT_GT(highest, 5.0f) << "the jump did not reach its height";
    EXPECT_LT(topOnScreen, hudBottom) << "a jumping skier climbs into the HUD";
    Frame().MaybeSave("framing_after_jump");
}

// A crowd steered hard against a snow bank slides along it whole in the frame: every skier, head to feet,
// and the bank's face beside it are on the screen.
TEST_F(FramingDrawnHud, ACrowdPressedAgainstABankStaysWholeInTheFrame)
{
    StartPlay();
    GrowCrowd(12);
    PlayerController* player = PlayerController::Instance();
    const Snow::Rect screen = ScreenArea();
    // A finger down in the middle, then dragged as far as steering goes: the crowd turns toward a bank.
    const Snow::Vector2 anchor(screen.width * 0.5f, screen.height * 0.35f);
    Hold(anchor);
    RunSeconds(0.1f);
    Hold(Snow::Vector2(anchor.x + player->ScreenHalfWidth(), anchor.y));
    const float face = std::abs(Mgr().m_boundaryLeft->GetTransform().Position().x);
    const auto pressed = [&]
    {
        return std::all_of(player->Avatars().begin(), player->Avatars().end(),
                           [&](const Avatar* a) { return std::abs(a->GetTransform().Position().x) > face - 0.3f; });
    };
    ASSERT_TRUE(RunUntil(pressed, 3.0f)) << "the crowd never reached the bank";
    RunSeconds(0.3f);
    ASSERT_EQ(player->GetAvatarCount(), 12) << "the bank took skiers";
    for (const Avatar* a : player->Avatars())
    {
        const Snow::Vector3 feet = a->GetTransform().Position();
        for (const Snow::Vector3& p : {feet, feet + Snow::Vector3(0, kSkierHeight, 0)})
        {
            const Snow::Vector2 s = OnScreen(p);
            EXPECT_GT(s.x, 0.0f) << "a skier at the bank is off the screen";
            EXPECT_LT(s.x, screen.width) << "a skier at the bank is off the screen";
        }
    }
    // The bank's face itself shows, with room beside it.
    const Snow::Vector3 feet = player->Avatars().front()->GetTransform().Position();
    const float faceX = OnScreen(Snow::Vector3(feet.x > 0.0f ? face : -face, 0.0f, feet.z)).x;
    EXPECT_GT(faceX, screen.width * 0.03f);
    EXPECT_LT(faceX, screen.width * 0.97f);
    Frame().MaybeSave("crowd_at_bank");
    LetGo();
}

// The number over the crowd is the controller's count, stands over the crowd below the HUD, is drawn, and
// flashes red when skiers are lost and punches when they join.
TEST_F(FramingDrawnHud, TheNumberOverTheCrowdShowsItsCount)
{
    StartPlay();
    GrowCrowd(12);
    RunSeconds(0.3f);
    PlayerController* player = PlayerController::Instance();
    CrowdCountUI* count = GetScene().FindFirstActive<CrowdCountUI>();
    ASSERT_NE(count, nullptr);
    ASSERT_NE(count->m_countTxt, nullptr);
    ASSERT_TRUE(count->m_countTxt->GetSceneObject().ActiveInHierarchy());
    EXPECT_EQ(count->m_countTxt->Text(), std::to_string(player->GetAvatarCount()));
    EXPECT_EQ(count->Shown(), player->GetAvatarCount());

    const Snow::Vector2 label = OnScreen(count->m_countTxt->GetTransform().Position());
    float left = ScreenArea().width;
    float right = 0.0f;
    float heads = 0.0f;
    for (const Avatar* a : player->Avatars())
    {
        const Snow::Vector2 head = OnScreen(a->GetTransform().Position() + Snow::Vector3(0, kSkierHeight, 0));
        left = std::min(left, head.x);
        right = std::max(right, head.x);
        heads = std::max(heads, head.y);
    }
    EXPECT_GT(label.x, left);
    EXPECT_LT(label.x, right);
    EXPECT_GT(label.y, heads) << "the number stands among the skiers, not over them";
    EXPECT_LT(label.y, HudBottom()) << "the number is under the HUD";

    // Drawn where it stands: the picture differs there with and without it.
    const float unit = glm::length(OnScreen(Snow::Vector3(1, 0, 0)) - OnScreen(Snow::Vector3(0, 0, 0)));
    const Picture with = SceneOnly();
    count->m_countTxt->GetSceneObject().SetActive(false);
    const Picture without = SceneOnly();
    count->m_countTxt->GetSceneObject().SetActive(true);
    with.MaybeSave("crowd_count");
    EXPECT_GT(with.ShareDifferent(without, Around(label, 0.3f * unit)), 0.15f) << "the number is not drawn";

    // Three skiers lost: the number follows at once, in red, and fades back to its colour.
    for (int i = 0; i < 3; ++i) player->RemoveAvatar(player->Avatars().back());
    RunSeconds(0.05f);
    EXPECT_EQ(count->m_countTxt->Text(), "9");
    const Snow::Color flash = count->m_countTxt->GetColor();
    EXPECT_GT(flash.r, 0.9f);
    EXPECT_LT(flash.g, 0.6f) << "no red flash for a shrinking crowd";
    RunSeconds(1.0f);
    EXPECT_GT(count->m_countTxt->GetColor().g, 0.95f) << "the flash never fades";

    // Skiers joining: it counts them and punches.
    GrowCrowd(15);
    // Frames come slowly on a busy machine, so the punch is caught as it starts rather than at its peak.
    ASSERT_TRUE(RunUntil([&] { return count->m_countTxt->Text() == "15"; }, 1.0f));
    EXPECT_TRUE(Snow::Tweens::IsTweening(&count->m_countTxt->GetTransform())) << "no punch for a growing crowd";
    RunSeconds(0.5f);
    EXPECT_NEAR(count->m_countTxt->GetTransform().LocalScale().x, 1.0f, 1e-3f) << "the punch never settles";
}

}  // namespace SnowTest
