#pragma once

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace Snow
{
class Material;
class MeshFilter;
class MeshRenderer;
}  // namespace Snow

/// The skid marks of one skier: one dynamic mesh of up to 32 quads fed one mark at a time. Marks live in a
/// ring buffer, each mark that continues a strip adds the quad from the previous mark to itself, and the mesh
/// is uploaded at most once per frame, in the late tick (only the quads that changed, after the first). The trail's object stays at the world origin, so
/// mark positions are vertex positions. Nothing is allocated after the first activation.
class Trail : public Snow::Component
{
public:
    /// Slots of the ring buffer.
    static constexpr int MAX_MARKS = 32;
    /// Each mark is lifted this far along its normal. [Units: world units]
    static constexpr float GROUND_OFFSET = 0.02f;
    /// Declared spacing of marks; the test uses its square. [Units: world units]
    static constexpr float MIN_DISTANCE = 1.0f;
    /// A mark closer than this squared distance to the previous mark of its strip is skipped.
    static constexpr float MIN_SQR_DISTANCE = 1.0f;

    /// One slot of the ring buffer.
    struct MarkSection
    {
        Snow::Vector3 Pos{0.0f};
        Snow::Vector3 Normal{0.0f};
        Snow::Vector4 Tangent{0.0f};
        Snow::Vector3 Posl{0.0f};
        Snow::Vector3 Posr{0.0f};
        std::uint8_t Intensity = 0;
        /// Slot of the previous mark of the same strip, -1 when this mark starts a strip.
        int LastIndex = 0;

        void Reset() { *this = MarkSection(); }
    };

    /// Material of the marks mesh; set by the template.
    std::shared_ptr<Snow::Material> skidmarksMaterial;
    /// Width of the strip. [Units: world units]
    float width = 0.35f;

    /// Adds a mark at `pos` (world) and returns the slot to pass as `lastIndex` with the next mark; -1 means
    /// nothing was added. `intensity` above 1 counts as 1; below 0 nothing is added. `lastIndex` is -1 to
    /// start a strip or a slot returned earlier. [Limits: -1 <= lastIndex < MAX_MARKS]
    int AddSkidMark(const Snow::Vector3& pos, const Snow::Vector3& normal, float intensity, int lastIndex);
    /// Removes every mark and uploads the empty mesh at once; does nothing before the first activation.
    void Reset();

    /// Slot the next mark will use.
    int MarkIndex() const { return markIndex; }
    /// The section in slot `k`. [Limits: 0 <= k < MAX_MARKS; only after the first activation]
    const MarkSection& Section(int k) const { return trailmarks[k]; }
    /// Vertex positions, 4 per slot (empty before the first activation).
    const std::vector<Snow::Vector3>& Vertices() const { return vertices; }
    /// Vertex colours, 4 per slot.
    const std::vector<Snow::Color32>& Colors() const { return colors; }
    /// Triangle indices, 6 per slot.
    const std::vector<int>& Triangles() const { return triangles; }
    /// The mesh drawn, null before the first activation.
    Snow::Mesh* MarksMesh() const { return marksMesh.get(); }
    /// Uploads to the mesh so far (one per frame at most).
    int UploadCount() const { return m_uploadCount; }
    /// Whether the arrays changed since the last upload.
    bool IsDirty() const { return updated; }

protected:
    void OnCreate() override;
    void LateTick(float dt) override;

private:
    void BuildMesh();
    void UpdateSkidmarksMesh();
    void Upload();

    int markIndex = 0;
    std::vector<MarkSection> trailmarks;
    std::shared_ptr<Snow::Mesh> marksMesh;
    Snow::MeshRenderer* mr = nullptr;
    Snow::MeshFilter* mf = nullptr;
    std::vector<Snow::Vector3> vertices;
    std::vector<Snow::Vector3> normals;
    std::vector<Snow::Vector4> tangents;
    std::vector<Snow::Color32> colors;
    std::vector<Snow::Vector2> uvs;
    std::vector<int> triangles;
    bool updated = false;
    static constexpr int kIdleLateTicksToRest = 60;
    int idleLateTicks = 0;
    // Once the mesh holds every array, an upload copies only the quads written since the last one.
    bool meshFilled = false;
    int dirtyFirst = MAX_MARKS;
    int dirtyLast = -1;
    bool haveSetBounds = false;
    int m_uploadCount = 0;
};
