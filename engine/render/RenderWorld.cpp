#include "engine/render/RenderWorld.h"

#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"

namespace Snow
{

namespace
{
// Swap-remove keeps removal O(1); each element remembers its slot.
template <typename T>
void AddSlotted(std::vector<T*>& list, T& item, int& slot)
{
    if (slot >= 0)
        return;
    slot = static_cast<int>(list.size());
    list.push_back(&item);
}

template <typename T, typename SlotOf>
void RemoveSlotted(std::vector<T*>& list, int& slot, SlotOf slotOf)
{
    if (slot < 0 || slot >= static_cast<int>(list.size()))
    {
        slot = -1;
        return;
    }
    T* last = list.back();
    list[static_cast<size_t>(slot)] = last;
    slotOf(*last) = slot;
    list.pop_back();
    slot = -1;
}
}  // namespace

void RenderWorld::Add(MeshRenderer& r)
{
    if (r.m_batch >= 0 || !r.GetMesh() || !r.GetMaterial())
        return;
    const bool dynamic = r.GetMesh()->IsDynamic();
    const Key key{dynamic ? nullptr : r.GetMesh().get(), r.GetMaterial()->Id()};
    int index = -1;
    if (auto it = m_batchByKey.find(key); it != m_batchByKey.end())
    {
        index = it->second;
    }
    else
    {
        if (!m_freeBatches.empty())
        {
            index = m_freeBatches.back();
            m_freeBatches.pop_back();
        }
        else
        {
            index = static_cast<int>(m_batches.size());
            m_batches.emplace_back();
        }
        MeshBatch& b = m_batches[static_cast<size_t>(index)];
        b.mesh = dynamic ? nullptr : r.GetMesh();
        b.material = r.GetMaterial();
        b.dynamic = dynamic;
        if (!m_spareKeys.empty())
        {
            auto node = std::move(m_spareKeys.back());
            m_spareKeys.pop_back();
            node.key() = key;
            node.mapped() = index;
            m_batchByKey.insert(std::move(node));
        }
        else
            m_batchByKey.emplace(key, index);
    }
    MeshBatch& b = m_batches[static_cast<size_t>(index)];
    r.m_batch = index;
    r.m_slot = static_cast<int>(b.renderers.size());
    b.renderers.push_back(&r);
    ++m_rendererCount;
}

void RenderWorld::Remove(MeshRenderer& r)
{
    if (r.m_batch < 0 || r.m_batch >= static_cast<int>(m_batches.size()))
    {
        r.m_batch = -1;
        r.m_slot = -1;
        return;
    }
    MeshBatch& b = m_batches[static_cast<size_t>(r.m_batch)];
    MeshRenderer* last = b.renderers.back();
    b.renderers[static_cast<size_t>(r.m_slot)] = last;
    last->m_slot = r.m_slot;
    b.renderers.pop_back();
    --m_rendererCount;
    if (b.renderers.empty())
    {
        if (auto node = m_batchByKey.extract(Key{b.dynamic ? nullptr : b.mesh.get(), b.material->Id()}))
            m_spareKeys.push_back(std::move(node));
        b.mesh.reset();
        b.material.reset();
        m_freeBatches.push_back(r.m_batch);
    }
    r.m_batch = -1;
    r.m_slot = -1;
}

void RenderWorld::Add(ParticleSystem& p)
{
    AddSlotted(m_particles, p, p.m_slot);
    m_particleCounts.resize(m_particles.size());
    m_particleCounts[static_cast<size_t>(p.m_slot)] = p.ParticleCount();
}
void RenderWorld::Remove(ParticleSystem& p)
{
    const int slot = p.m_slot;
    RemoveSlotted(m_particles, p.m_slot, [](ParticleSystem& x) -> int& { return x.m_slot; });
    if (slot < 0 || slot >= static_cast<int>(m_particleCounts.size()))
        return;
    m_particleCounts[static_cast<size_t>(slot)] = m_particleCounts.back();
    m_particleCounts.pop_back();
}
void RenderWorld::Add(SpriteRenderer& s)
{
    AddSlotted(m_sprites, s, s.m_slot);
}
void RenderWorld::Remove(SpriteRenderer& s)
{
    RemoveSlotted(m_sprites, s.m_slot, [](SpriteRenderer& x) -> int& { return x.m_slot; });
}
void RenderWorld::Add(TextMesh& t)
{
    AddSlotted(m_texts, t, t.m_slot);
}
void RenderWorld::Remove(TextMesh& t)
{
    RemoveSlotted(m_texts, t.m_slot, [](TextMesh& x) -> int& { return x.m_slot; });
}

}  // namespace Snow
