#include "tests/support/TestWindow.h"
#include "tests/tools/devtools/drawn/DevToolsWindow.h"

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/window/DevGui.h"
#include "engine/window/SdlPlatform.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

#include <cstdlib>

namespace SnowTest
{

Snow::Color32 PngImage::At(int x, int yFromTop) const
{
    return pixels[static_cast<size_t>(yFromTop) * static_cast<size_t>(width) + static_cast<size_t>(x)];
}

PngImage ReadPng(const std::filesystem::path& file)
{
    PngImage img;
    int w = 0;
    int h = 0;
    int n = 0;
    unsigned char* data = stbi_load(file.c_str(), &w, &h, &n, 4);
    if (!data)
        return img;
    img.width = w;
    img.height = h;
    img.channels = n;
    img.pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (size_t i = 0; i < img.pixels.size(); ++i)
        img.pixels[i] = {data[i * 4], data[i * 4 + 1], data[i * 4 + 2], data[i * 4 + 3]};
    stbi_image_free(data);
    return img;
}

void DevToolsWindow::SetUp()
{
    auto platform = SnowTest::OpenTestWindow();
    if (!platform)
        GTEST_SKIP() << SnowTest::kNoWindow;
    m_engine = std::make_unique<Snow::Engine>(std::move(platform));
    Snow::DevGui::SetVisible(true);
}

void DevToolsWindow::TearDown()
{
    m_engine.reset();
    Snow::DevGui::SetVisible(true);
}

Snow::Camera* DevToolsWindow::BuildScene(const Snow::Color& background)
{
    Snow::Scene& scene = GetScene();
    Snow::Scene::BuildScope build(scene);
    Snow::SceneObject* camObject = scene.CreateObject("Main Camera");
    camObject->SetTag("MainCamera");
    auto* cam = camObject->AddComponent<Snow::Camera>();
    cam->SetOrthographicSize(5.0f);
    cam->SetBackgroundColor(background);
    camObject->GetTransform().SetPosition({0.0f, 0.0f, -10.0f});

    Snow::MeshBuilder b;
    b.AddBox({3.0f, 3.0f, 3.0f}, Snow::Color::White());
    auto mat = std::make_shared<Snow::Material>(Snow::ShaderKind::Unlit);
    mat->SetColor("_Color", Snow::Color::FromBytes(220, 40, 40));
    auto* box = scene.CreateObject("Box")->AddComponent<Snow::MeshRenderer>();
    box->SetMesh(b.Build());
    box->SetMaterial(mat);
    return cam;
}

void DevToolsWindow::RunFrames(int frames)
{
    for (int i = 0; i < frames; ++i) m_engine->Tick();
}

void DevToolsWindow::Press(Snow::KeyCode key)
{
    Snow::Input::SetRawKey(key, true);
    RunFrames(1);
    Snow::Input::SetRawKey(key, false);
    RunFrames(1);
}

void DevToolsWindow::MaybeKeep(const std::filesystem::path& file, const char* name)
{
    const char* dir = std::getenv("SNOW_SHOT_DIR");
    if (!dir || !*dir)
        return;
    std::error_code ec;
    std::filesystem::copy_file(file, std::filesystem::path(dir) / name,
                               std::filesystem::copy_options::overwrite_existing, ec);
}

}  // namespace SnowTest
