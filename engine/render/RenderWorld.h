#pragma once

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Snow
{

class MeshRenderer;
class ParticleSystem;
class SpriteRenderer;
class TextMesh;

/// Renderers that share a mesh and a material. Renderers of dynamic meshes are grouped by material
/// alone (`mesh` null): their meshes are merged into one stream when drawn.
struct MeshBatch
{
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> material;
    std::vector<MeshRenderer*> renderers;
    bool dynamic = false;
};

/// The render system's registry of everything that draws, kept up to date by the components as they
/// come alive, switch material or go away, so a frame walks only what is drawn.
class RenderWorld
{
public:
    void Add(MeshRenderer& r);
    void Remove(MeshRenderer& r);
    void Add(ParticleSystem& p);
    void Remove(ParticleSystem& p);
    void Add(SpriteRenderer& s);
    void Remove(SpriteRenderer& s);
    void Add(TextMesh& t);
    void Remove(TextMesh& t);

    const std::vector<MeshBatch>& Batches() const { return m_batches; }
    const std::vector<ParticleSystem*>& Particles() const { return m_particles; }
    /// Live particles of each system, by the same place: a level holds thousands of systems with none
    /// (the sprays of skiers it left behind), which a frame then passes without touching.
    const std::vector<int>& ParticleCounts() const { return m_particleCounts; }
    void SetParticleCount(int slot, int count) { m_particleCounts[static_cast<size_t>(slot)] = count; }
    const std::vector<SpriteRenderer*>& Sprites() const { return m_sprites; }
    const std::vector<TextMesh*>& Texts() const { return m_texts; }
    int RendererCount() const { return m_rendererCount; }

private:
    struct Key
    {
        const void* mesh;
        std::uint32_t material;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash
    {
        size_t operator()(const Key& k) const
        {
            return std::hash<const void*>()(k.mesh) * 31u + std::hash<std::uint32_t>()(k.material);
        }
    };

    std::vector<MeshBatch> m_batches;
    std::vector<int> m_freeBatches;
    std::unordered_map<Key, int, KeyHash> m_batchByKey;
    // Entries of batches that emptied, kept for the next new batch: objects going in and out of play
    // (pools, knock-outs) empty and refill batches, and a fresh map entry would be a heap allocation.
    std::vector<std::unordered_map<Key, int, KeyHash>::node_type> m_spareKeys;
    std::vector<ParticleSystem*> m_particles;
    std::vector<int> m_particleCounts;
    std::vector<SpriteRenderer*> m_sprites;
    std::vector<TextMesh*> m_texts;
    int m_rendererCount = 0;
};

}  // namespace Snow
