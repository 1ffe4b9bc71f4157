#pragma once

#include "engine/core/Math.h"

#include <cstdint>

namespace Snow
{

/// Scene-wide look: the sun, the ambient fill and the fog toward the horizon.
struct RenderSettings
{
    /// Direction the sunlight travels, world space (normalised when used).
    Vector3 lightDirection{-0.55f, -0.75f, -0.35f};
    /// Fog blends toward this colour with depth; match it to the camera's background for a soft horizon.
    Color fogColor = Color::FromBytes(214, 232, 248);
    bool fog = true;
    /// Depth in front of the camera where fog starts and where it reaches `fogMax`. [Units: world units]
    float fogStart = 18.0f;
    float fogEnd = 60.0f;
    /// Strongest fog, 0..1 (1 hides far objects completely).
    float fogMax = 0.85f;
    /// Darkness of blob shadows at the centre, 0..1.
    float blobShadowStrength = 0.28f;
    /// Colour of blob shadows (a cool blue reads as shade on snow).
    Color blobShadowColor = Color::FromBytes(60, 80, 130);
};

/// What the last drawn frame cost.
struct RenderStats
{
    /// GPU draw calls issued (the null backend counts the calls it would issue).
    int drawCalls = 0;
    /// Mesh renderer instances drawn through instanced calls.
    int instances = 0;
    /// Batches of renderers that share a mesh and a material.
    int batches = 0;
    int triangles = 0;
    int particles = 0;
    int sprites = 0;
    int texts = 0;
    int cameras = 0;
    /// Bytes the last frame wrote into the GPU's stream buffers, and how many of those buffers it had to
    /// give new storage (a frame built without a GPU counts what the OpenGL backend would do).
    std::uint64_t streamBytes = 0;
    int streamAllocations = 0;
    /// Frames drawn since the render system was made.
    long frames = 0;
};

}  // namespace Snow
