/*
 * Draws the demo scene in a real window and checks the outcome through pixels, render statistics,
 * a saved image and a camera rendered on its own. The tests build the scene first and then run a
 * few frames, because pixels and statistics describe a frame that has been drawn.
 */
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "tests/engine/window/DemoScene.h"
#include "tests/engine/window/WindowFixture.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace SnowTest
{

using namespace Snow;

TEST_F(WindowTest, DrawsTheCrowdWhereTheCameraProjectsIt)
{
    DemoScene demo = BuildDemoScene(GetScene(), 20);
    RunFrames(4);
    Grab();
    MaybeSave("demo");
    auto& rs = GetScene().GetSystem<RenderSystem>();
    // The pixel checks are about the real renderer, so the test first makes sure that OpenGL is
    // the one in use.
    EXPECT_EQ(rs.BackendKind(), RenderBackendKind::OpenGL);

    // Every skier's body shows a vivid colour around where the camera projects it.
    Camera* cam = Camera::Main();
    ASSERT_NE(cam, nullptr);
    int found = 0;
    for (SceneObject* s : demo.skiers)
    {
        // 0.6 is the height of the body above its root in the demo scene, so this aims at the
        // coloured body and not at the skis.
        const Vector3 p = cam->WorldToScreenPoint(s->GetTransform().Position() + Vector3(0, 0.6f, 0));
        int best = 0;
        // Takes the strongest colour among the 7 x 7 pixels around the point, so rounding or a
        // shaded edge does not count as a miss.
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx)
                best =
                    std::max(best, Saturation(Pixel(static_cast<int>(p.x) + dx, static_cast<int>(p.y) + dy)));
        found += best > 90 ? 1 : 0;
    }
    // Leaves room for two of the twenty to miss, for instance when another skier stands in front.
    EXPECT_GE(found, 18) << "skiers drawn where projected";

    // Open snow is bright and nearly white; the far top of the screen is fogged toward the sky colour.
    const Color32 snow = Pixel(m_width / 2, 40);
    EXPECT_GT(snow.r + snow.g + snow.b, 3 * 200);
    EXPECT_LT(Saturation(snow), 60);
}

TEST_F(WindowTest, DrawCallsStayFlatFromThirtyToThreeHundredSkiers)
{
    BuildDemoScene(GetScene(), 30);
    RunFrames(2);
    auto& rs = GetScene().GetSystem<RenderSystem>();
    // Copied now, because the statistics will describe the larger crowd once it has been drawn.
    const int few = rs.Stats().drawCalls;
    const int fewInstances = rs.Stats().instances;
    // The roots are gathered into a vector of their own before the first is destroyed, so the loop
    // does not walk a list that changes under it.
    for (SceneObject* root :
         [&]
         {
             std::vector<SceneObject*> roots;
             GetScene().GetRootObjects(roots);
             return roots;
         }())
        GetScene().DestroyImmediate(root);
    BuildDemoScene(GetScene(), 300);
    RunFrames(2);
    const int many = rs.Stats().drawCalls;
    std::printf("draw calls: 30 skiers %d, 300 skiers %d (instances %d, %d)\n", few, many, fewInstances,
                rs.Stats().instances);
    // Ten times the skiers may cost at most three more calls. The instance count must still rise,
    // or a flat number could simply mean that the added skiers were not drawn.
    EXPECT_LE(std::abs(many - few), 3);
    EXPECT_GT(rs.Stats().instances, fewInstances);
}

TEST_F(WindowTest, ScreenshotIsAPngOfTheDrawnFrame)
{
    BuildDemoScene(GetScene(), 5);
    RunFrames(2);
    const auto path = std::filesystem::temp_directory_path() / "snow_render_shot.png";
    // A picture left by an earlier run could otherwise pass for a new one.
    std::filesystem::remove(path);
    auto& rs = GetScene().GetSystem<RenderSystem>();
    ASSERT_TRUE(rs.SaveScreenshot(path.string()));
    std::ifstream f(path, std::ios::binary);
    char magic[8] = {};
    f.read(magic, 8);
    // A PNG starts with one non-text byte and then these three letters. The buffer starts zeroed,
    // so a file too short to fill it fails here.
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
    EXPECT_GT(std::filesystem::file_size(path), 1000u);
    std::filesystem::remove(path);
}

TEST_F(WindowTest, CameraRenderedAloneKeepsAClearBackgroundTransparent)
{
    DemoScene demo = BuildDemoScene(GetScene(), 5);
    RunFrames(1);
    auto& rs = GetScene().GetSystem<RenderSystem>();
    Camera* cam = demo.camera->GetComponent<Camera>();
    // Looking straight up shows only the clear colour.
    demo.camera->GetTransform().SetEulerAngles({-90.0f, 0.0f, 0.0f});
    std::vector<Color32> px;
    int w = 0;
    int h = 0;
    // The clear colour has full red and blue but zero alpha. Getting 255, 0, 255, 0 back shows
    // that the colour is neither made opaque nor multiplied by its alpha.
    ASSERT_TRUE(rs.RenderCameraToPixels(*cam, Color{1, 0, 1, 0}, px, w, h));
    ASSERT_EQ(px.size(), static_cast<size_t>(w) * static_cast<size_t>(h));
    // The whole picture is background here, so one pixel from its middle row stands for the rest.
    const Color32 c = px[px.size() / 2];
    EXPECT_EQ(c, (Color32{255, 0, 255, 0}));
}

}  // namespace SnowTest
