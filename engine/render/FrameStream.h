#pragma once

#include "engine/render/DrawList.h"
#include "engine/render/Material.h"

#include <algorithm>
#include <cmath>
#include <vector>

// Small writers shared by the files of the frame builder: quads into the stream, stream draw items.
namespace Snow::FrameStream
{

// Half a texel and more inside the puff, so linear filtering never reaches the white half beside it.
inline constexpr float kSoftU0 = 0.5f + 1.5f / 128.0f;
inline constexpr float kSoftU1 = 1.0f - 0.5f / 128.0f;
inline constexpr float kWhiteU = 0.25f;

inline Vector3 Column(const Matrix4& m, int i)
{
    return Vector3(m[i]);
}

/// The largest axis scale of a placement (bounding spheres grow by it).
inline float MaxScale(const Matrix4& m)
{
    return std::sqrt(std::max({glm::dot(Column(m, 0), Column(m, 0)), glm::dot(Column(m, 1), Column(m, 1)),
                               glm::dot(Column(m, 2), Column(m, 2))}));
}

/// `count` more elements at the end of a stream, unwritten, for the caller to fill at once (the buffer
/// grows by doubling, as `resize` does).
template <typename T>
inline T* Extend(StreamBuffer<T>& v, size_t count)
{
    const size_t first = v.size();
    v.resize(first + count);
    return v.data() + first;
}

/// Four corners (bottom-left, bottom-right, top-right, top-left) as two triangles; uv.y = 0 is the top row.
inline void PushQuad(FrameData& frame, const Vector3 (&p)[4], const Vector4& uv, const Color32& c,
                     const Vector3& n, const Color32& extra = Color32{0, 0, 0, 0})
{
    const std::uint32_t base = static_cast<std::uint32_t>(frame.vertices.size());
    // Each array grows once and is written in place (thousands of quads a frame).
    StreamVertex* v = Extend(frame.vertices, 4);
    // Corners: bottom-left, bottom-right, top-right, top-left; uv.y = 0 is the image's top row.
    v[0] = {p[0], n, c, {uv.x, uv.w}, extra};
    v[1] = {p[1], n, c, {uv.z, uv.w}, extra};
    v[2] = {p[2], n, c, {uv.z, uv.y}, extra};
    v[3] = {p[3], n, c, {uv.x, uv.y}, extra};
    std::uint32_t* ix = Extend(frame.indices, 6);
    ix[0] = base;
    ix[1] = base + 1;
    ix[2] = base + 2;
    ix[3] = base;
    ix[4] = base + 2;
    ix[5] = base + 3;
}

inline DrawItem StreamItem(const Material* m, const Texture* tex, int first, int count)
{
    DrawItem d;
    d.instanced = false;
    d.material = m;
    d.texture = tex;
    d.first = first;
    d.count = count;
    d.blend = m ? m->GetBlend() : BlendMode::Alpha;
    d.depthTest = m ? m->DepthTest() : true;
    d.depthWrite = d.blend == BlendMode::Opaque;
    d.fog = m ? m->UsesFog() : true;
    return d;
}

}  // namespace Snow::FrameStream
