#pragma once

#include "engine/render/DrawList.h"

#include <string_view>
#include <vector>

namespace Snow
{

class Scene;
class Material;
struct UIDrawItem;

/// Draws the UI canvases of a scene from their draw lists: images (with horizontal fill, greyscale and
/// other colour treatments, shadows and outlines), texts from the glyph atlas (outline and shadow effects),
/// canvas-group alpha (already in the item colours) and rectangular masks as scissor rectangles.
/// Screen-space canvases go after every camera; world-space ones into each camera's pass.
class UiPainter
{
public:
    /// Appends the canvases of `scene` to `frame`; consecutive items sharing texture and mask merge.
    void Paint(Scene& scene, FrameData& frame, const Material* spriteMaterial, const Material* textMaterial);

    /// Splits `text` into lines that fit `width` pixels at `fontPixels` (words wrap; '\n' always breaks).
    /// Lines are views into `text`. [Units: pixels]
    static void WrapLines(std::string_view text, float fontPixels, float width,
                          std::vector<std::string_view>& out);

private:
    void AppendImage(const UIDrawItem& item, const Matrix4* world, FrameData& frame);
    void AppendText(const UIDrawItem& item, const Matrix4* world, FrameData& frame);
    void Quad(FrameData& frame, const Matrix4* world, float x0, float y0, float x1, float y1,
              const Vector4& uv, const Color& color, const Vector3& info, const Color32& extra);
    void Commit(std::vector<DrawItem>& list, const Texture* texture, DrawShader shader,
                const Material* material, bool clipped, const Rect& clip, bool world, int firstIndex,
                int indexEnd);

    std::vector<std::string_view> m_lines;
};

}  // namespace Snow
