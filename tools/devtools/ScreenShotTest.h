#pragma once

#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <filesystem>
#include <span>
#include <string>

namespace Snow
{
class Camera;
}

/// Space renders one camera on its own into an off-screen image and saves it as "TestScreenShot.png" in
/// the game's data folder. Pixels of the background colour magenta with zero alpha become fully
/// transparent, so a camera cleared to that colour gives a picture without background.
class ScreenShotTest : public Snow::Component
{
public:
    /// The camera to render; set in the scene (a destroyed camera reads as none).
    Snow::Ref<Snow::Camera> m_mainCamera;
    /// Turn zero-alpha magenta pixels into transparent black.
    bool m_removeBackground = true;

    /// Renders the camera and writes "<data folder>/<name>.png"; false, with an error line, without a
    /// camera, without a GPU or when the file cannot be written.
    bool TakePicture(const std::string& name);
    /// The file a picture of that name goes to.
    static std::filesystem::path PicturePath(const std::string& name);
    /// Replaces every pixel (255, 0, 255, 0) by (0, 0, 0, 0); other pixels, full-alpha magenta included,
    /// stay.
    static void RemoveBackground(std::span<Snow::Color32> pixels);

protected:
    void Tick(float dt) override;
};
