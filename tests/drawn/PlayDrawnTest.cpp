#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/base/Consts.h"
#include "game/crowd/Avatar.h"
#include "game/crowd/PlayerController.h"
#include "game/flow/MainGameMgr.h"
#include "game/ui/HUD.h"
#include "game/ui/LevelProgressUI.h"
#include "game/ui/MainGameUIMgr.h"
#include "tests/drawn/DrawnGameFixture.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace SnowTest
{

using PlayDrawn = DrawnGameTest;

namespace
{
// Where each crowd avatar's body is on the screen: halfway up the skier.
std::vector<Snow::Vector2> CrowdOnScreen(const Snow::Camera& camera)
{
    std::vector<Snow::Vector2> points;
    for (const Avatar* avatar : PlayerController::Instance()->Avatars())
    {
        const Snow::Vector3 p =
            camera.WorldToScreenPoint(avatar->GetTransform().Position() + Snow::Vector3(0, 0.6f, 0));
        points.emplace_back(p.x, p.y);
    }
    return points;
}

// A small square of the screen around `p`.
Snow::Rect Around(const Snow::Vector2& p, float half)
{
    return {p.x - half, p.y - half, 2.0f * half, 2.0f * half};
}
}  // namespace

TEST_F(PlayDrawn, TheCrowdIsDrawnWhereTheCameraProjectsIt)
{
    StartPlay();
    GrowCrowd(30);
    RunSeconds(0.5f);
    const int crowd = PlayerController::Instance()->GetAvatarCount();
    ASSERT_GT(crowd, 20) << "the crowd ran into something";

    const Picture with = SceneOnly();
    const Picture without = SceneWithoutCrowd();
    const Picture frame = Frame();
    frame.MaybeSave("play_crowd");
    with.MaybeSave("play_crowd_with");
    without.MaybeSave("play_crowd_without");
    Snow::Camera* camera = Snow::Camera::Main();
    ASSERT_NE(camera, nullptr);
    const std::vector<Snow::Vector2> points = CrowdOnScreen(*camera);
    // A world unit on the ground, in pixels, so the checks follow the camera's zoom.
    const float unit = glm::length(Snow::Vector2(camera->WorldToScreenPoint(Snow::Vector3(1, 0, 0)) -
                                                 camera->WorldToScreenPoint(Snow::Vector3(0, 0, 0))));
    ASSERT_GT(unit, 10.0f);

    // Every avatar shows at its projected point, in the camera's picture and in the frame on screen.
    int inPicture = 0;
    int inFrame = 0;
    std::string missing;
    for (const Snow::Vector2& p : points)
    {
        EXPECT_TRUE(ScreenArea().Contains(p));
        const Snow::Rect body = Around(p, 0.15f * unit);
        const float share = with.ShareDifferent(without, body);
        if (share > 0.2f)
            ++inPicture;
        else
            missing += " (" + std::to_string(static_cast<int>(p.x)) + ", " +
                       std::to_string(static_cast<int>(p.y)) + ")";
        inFrame += frame.ShareDifferent(without, body) > 0.2f ? 1 : 0;
    }
    EXPECT_EQ(inPicture, crowd) << "no avatar drawn at" << missing;
    // The score and the progress bar may cover a skier or two.
    EXPECT_GE(inFrame, crowd - 2);

    // And nothing of the crowd is drawn away from the avatars: a skier with its skis, poles, shadow and
    // the ring of a newly joined skier stays within a unit of its body.
    long drawn = 0;
    long nearAvatar = 0;
    with.ForEachDifferent(without, 60,
                          [&](int x, int y)
                          {
                              ++drawn;
                              const Snow::Vector2 at(static_cast<float>(x), static_cast<float>(y));
                              for (const Snow::Vector2& p : points)
                                  if (glm::length(at - p) < unit)
                                  {
                                      ++nearAvatar;
                                      break;
                                  }
                          });
    ASSERT_GT(drawn, 0);
    EXPECT_GT(static_cast<double>(nearAvatar) / static_cast<double>(drawn), 0.95)
        << drawn - nearAvatar << " of " << drawn << " crowd pixels lie away from every avatar";
}

TEST_F(PlayDrawn, TheProgressBarAndTheScoreAreAtTheTop)
{
    StartPlay();
    RunSeconds(3.0f);
    UIWindow* window = MainGameUIMgr::Instance()->FindUI(Consts::UI::LevelProgressUI);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->Actived());
    LevelProgressUI* progress = window->GetSceneObject().GetComponent<LevelProgressUI>();
    ASSERT_NE(progress, nullptr);
    ASSERT_NE(progress->m_root, nullptr);
    ASSERT_NE(progress->m_progressBar, nullptr);
    const Picture frame = Frame();
    const Picture scene = SceneOnly();
    frame.MaybeSave("play_progress");
    const Snow::Rect screen = ScreenArea();

    const Snow::Rect panel = ScreenRect(*progress->m_root);
    EXPECT_TRUE(Inside(panel, screen));
    EXPECT_GT(panel.y, screen.height * 0.88f) << "the progress bar is not at the top";
    EXPECT_GT(frame.ShareDifferent(scene, panel), 0.15f) << "the progress bar is not drawn";

    // The bar is filled from the left in its own colour, as far as the run has come: along its middle row,
    // the part in that colour matches the progress the game reports.
    const Snow::Rect bar = ScreenRect(progress->m_progressBar->GetSceneObject());
    EXPECT_TRUE(Inside(bar, panel));
    const Snow::Color32 fill = ColourOf(progress->m_progressBar->GetColor());
    const float filled = frame.ShareNear(fill, {bar.x, bar.y + bar.height * 0.5f, bar.width, 1.0f}, 90);
    ASSERT_GT(progress->Progress(), 0.05f) << "the run has not moved";
    EXPECT_GT(filled, 0.02f) << "no part of the bar is drawn in its colour";
    EXPECT_NEAR(filled, progress->Progress(), 0.08f);

    HUD* hud = Mgr().m_hud;
    ASSERT_NE(hud, nullptr);
    ASSERT_NE(hud->m_scoreTxt, nullptr);
    const Snow::Rect score = ScreenRect(hud->m_scoreTxt->GetSceneObject());
    EXPECT_TRUE(Inside(score, screen));
    // Beside the bar, on its row: the HUD is one row, and the crowd runs clear below it.
    EXPECT_GT(score.y, screen.height * 0.85f) << "the score is not in the top row";
    EXPECT_LT(score.x + score.width, panel.x + 1.0f) << "the score overlaps the progress bar";
    EXPECT_GT(frame.ShareDifferent(scene, score), 0.012f) << "the score is not drawn";
}

// The number of draw calls is measured at the same moment of two runs of the same level, one with a crowd
// of 30 and one with 300, so that the same stretch of the course is in view.
TEST_F(PlayDrawn, DrawCallsPerFrameDoNotGrowWithTheCrowd)
{
    auto callsWithCrowd = [this](int crowd, int& instances)
    {
        StartPlay();
        GrowCrowd(crowd);
        RunSeconds(0.6f);
        const Snow::RenderStats& stats = GetScene().GetSystem<Snow::RenderSystem>().Stats();
        instances = stats.instances;
        return stats.drawCalls;
    };
    int fewInstances = 0;
    const int few = callsWithCrowd(30, fewInstances);
    Restart();
    int manyInstances = 0;
    const int many = callsWithCrowd(300, manyInstances);
    std::printf("draw calls per frame: crowd of 30 %d, crowd of 300 %d (instances %d, %d)\n", few, many,
                fewInstances, manyInstances);
    RecordProperty("draw_calls_crowd_30", few);
    RecordProperty("draw_calls_crowd_300", many);
    EXPECT_GT(manyInstances, fewInstances + 200) << "the larger crowd was not drawn";
    EXPECT_LE(std::abs(many - few), 4);
}

}  // namespace SnowTest
