#pragma once

#include "engine/core/Math.h"
#include "engine/platform/Input.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSettings.h"

#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace Snow
{

/// An allocator whose `resize` leaves new elements of plain data unwritten: the frame's streams grow by
/// whole meshes (tens of thousands of vertices a frame) and are written in place at once, and the zero fill
/// that `std::allocator` does first was a third of that copy.
template <typename T>
struct UninitializedAllocator : std::allocator<T>
{
    template <typename U>
    struct rebind
    {
        using other = UninitializedAllocator<U>;
    };
    UninitializedAllocator() = default;
    template <typename U>
    UninitializedAllocator(const UninitializedAllocator<U>&) noexcept
    {
    }
    template <typename U>
    void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>)
    {
        // Plain data (a vertex whose colour defaults to white) lives in the allocated storage as it is and
        // is overwritten whole before anything reads it; anything else is built as usual.
        if constexpr (!(std::is_trivially_copyable_v<U> && std::is_trivially_destructible_v<U>))
            ::new (static_cast<void*>(p)) U;
    }
    template <typename U, typename... Args>
    void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

/// A buffer of the frame's streamed geometry; see `UninitializedAllocator`.
template <typename T>
using StreamBuffer = std::vector<T, UninitializedAllocator<T>>;

/// One vertex of the streamed geometry (merged dynamic meshes, sprites, particles, texts, UI).
/// `extra` carries per-shader data: text outline colour, UI greyscale.
struct StreamVertex
{
    Vector3 position;
    Vector3 normal;
    Color32 color;
    Vector2 uv;
    Color32 extra;
};

/// Per-instance data of instanced calls: the world matrix and the renderer's tint.
struct InstanceData
{
    Matrix4 world;
    Color tint;
};

/// How a draw item is shaded.
enum class DrawShader
{
    /// The material's own shader.
    Material,
    /// Signed-distance glyphs with outline (texts).
    Text,
};

/// One GPU draw call.
struct DrawItem
{
    /// Instanced: `mesh` drawn `count` times from instance `first`. Stream: `count` indices from `first`.
    bool instanced = false;
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    /// Overrides the material's texture (sprites, glyph atlas); null uses the material's.
    const Texture* texture = nullptr;
    DrawShader shader = DrawShader::Material;
    int first = 0;
    int count = 0;
    bool depthTest = true;
    bool depthWrite = true;
    BlendMode blend = BlendMode::Opaque;
    bool fog = true;
    /// Scissor rectangle in pixels (UI masks); width <= 0 means none.
    Rect scissor{0, 0, 0, 0};
};

/// Everything one camera draws, in order.
struct CameraPass
{
    Matrix4 view{1.0f};
    Matrix4 projection{1.0f};
    Vector3 position{0.0f};
    Vector3 forward{0.0f, 0.0f, 1.0f};
    Rect pixelRect;
    Color clear;
    bool clearColor = true;
    bool orthographic = true;
    std::uint32_t cullingMask = 0xFFFFFFFFu;
    std::vector<DrawItem> items;
};

/// A frame ready for a backend: camera passes, the screen-space UI pass, and the shared buffers.
struct FrameData
{
    int width = 0;
    int height = 0;
    RenderSettings settings;
    std::vector<CameraPass> passes;
    int passCount = 0;
    /// Screen-space items drawn after every camera, with a pixel projection (origin bottom-left).
    std::vector<DrawItem> ui;
    std::vector<InstanceData> instances;
    StreamBuffer<StreamVertex> vertices;
    StreamBuffer<std::uint32_t> indices;

    void Reset()
    {
        for (CameraPass& p : passes) p.items.clear();
        passCount = 0;
        ui.clear();
        instances.clear();
        vertices.clear();
        indices.clear();
    }
};

}  // namespace Snow
