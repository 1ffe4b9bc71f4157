#pragma once

#include "engine/render/DrawList.h"
#include "engine/render/StreamStorage.h"

#include <memory>
#include <vector>

namespace Snow
{

/// What draws a built frame. The null backend draws nothing; the OpenGL one needs a current context.
class RenderBackend
{
public:
    virtual ~RenderBackend() = default;

    /// Draws the frame into the off-screen image and shows it in the window's back buffer.
    virtual void DrawFrame(const FrameData& frame) = 0;
    /// What the last `DrawFrame` uploaded into the stream buffers.
    virtual StreamUploadStats LastUpload() const { return {}; }
    /// The off-screen image of the last frame, rows from the top.
    virtual bool ReadPixels(std::vector<Color32>& pixels, int& width, int& height) = 0;
    /// Draws the frame into a separate image cleared to `clear` and reads it back.
    virtual bool DrawToPixels(const FrameData& frame, const Color& clear, std::vector<Color32>& pixels,
                              int& width, int& height) = 0;
};

/// Made by the OpenGL backend's source; null when the context cannot run the renderer.
std::unique_ptr<RenderBackend> CreateGlBackend();

}  // namespace Snow
