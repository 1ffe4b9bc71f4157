#pragma once

#include "engine/render/DrawList.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace Snow
{

/// What a frame's upload of its streamed data (instances, vertices, indices) costs the GPU's side.
struct StreamUploadStats
{
    /// Bytes written into the stream buffers.
    std::uint64_t bytes = 0;
    /// Stream buffers given new storage (a first frame, or one that outgrew them).
    int allocations = 0;
};

/// The sizes of the stream buffers on the GPU, each made once and reused: storage is made anew only when
/// a frame needs more than a buffer holds, and then with room to spare, so a level's frames write into the
/// same memory. Frames take turns over a ring of buffer sets, so a frame never writes into buffers the one
/// before may still be drawing from. Orphaning every buffer each frame (a fresh allocation apiece) had
/// Mesa's software driver fault in and trim its heap every frame. Shared by the OpenGL backend and by the
/// frame built without a GPU, which counts what the upload would cost.
class StreamStorage
{
public:
    static constexpr int kRing = 3;

    enum Buffer
    {
        kInstances,
        kVertices,
        kIndices,
        kBuffers
    };

    /// The bytes of each buffer that `frame` fills.
    static std::size_t BytesOf(const FrameData& frame, Buffer b)
    {
        switch (b)
        {
            case kInstances:
                return frame.instances.size() * sizeof(InstanceData);
            case kVertices:
                return frame.vertices.size() * sizeof(StreamVertex);
            default:
                return frame.indices.size() * sizeof(std::uint32_t);
        }
    }

    /// Moves on to the next set of buffers of the ring; returns its place.
    int Next()
    {
        m_set = (m_set + 1) % kRing;
        return m_set;
    }
    int Set() const { return m_set; }

    /// The storage every buffer is made with, before any frame: room for a crowd of thousands in view, so
    /// play does not grow the buffers in its first frames. [Units: bytes]
    static constexpr std::size_t InitialBytes(Buffer b)
    {
        switch (b)
        {
            case kInstances:
                return 256 * 1024;
            case kVertices:
                return 1024 * 1024;
            default:
                return 256 * 1024;
        }
    }

    StreamStorage()
    {
        for (auto& set : m_capacity)
            for (int b = 0; b < kBuffers; ++b) set[b] = InitialBytes(static_cast<Buffer>(b));
    }

    /// Whether buffer `b` of the current set needs new storage for `bytes` (its capacity is then what to
    /// make).
    bool Grow(Buffer b, std::size_t bytes)
    {
        std::size_t& capacity = m_capacity[m_set][b];
        if (bytes <= capacity)
            return false;
        // Half as much again as the frame that outgrew it: a crowd that grows by a gate does not
        // re-allocate frame after frame.
        capacity = bytes + bytes / 2;
        return true;
    }
    std::size_t Capacity(Buffer b) const { return m_capacity[m_set][b]; }

    /// The upload of `frame` as the backend makes it: every buffer grown where needed, every byte written.
    StreamUploadStats Plan(const FrameData& frame)
    {
        StreamUploadStats stats;
        Next();
        for (int b = 0; b < kBuffers; ++b)
        {
            const std::size_t bytes = BytesOf(frame, static_cast<Buffer>(b));
            stats.allocations += Grow(static_cast<Buffer>(b), bytes) ? 1 : 0;
            stats.bytes += bytes;
        }
        return stats;
    }

private:
    std::size_t m_capacity[kRing][kBuffers] = {};
    int m_set = kRing - 1;
};

}  // namespace Snow
