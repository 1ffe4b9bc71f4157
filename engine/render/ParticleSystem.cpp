#include "engine/render/ParticleSystem.h"

#include "engine/core/SessionState.h"
#include "engine/core/Trig.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace Snow
{

float ParticleEmission::RateOverTime() const
{
    return m_system ? m_system->m_rate : 0.0f;
}

void ParticleEmission::SetRateOverTime(float rate)
{
    if (m_system)
        m_system->m_rate = rate;
}

bool ParticleEmission::Enabled() const
{
    return m_system && m_system->m_emissionEnabled;
}

void ParticleEmission::SetEnabled(bool enabled)
{
    if (m_system)
        m_system->m_emissionEnabled = enabled;
}

void ParticleEmission::AddBurst(const ParticleBurst& burst)
{
    if (!m_system || m_system->m_burstCount >= 8)
        return;
    ParticleBurst* b = m_system->m_bursts;
    int n = m_system->m_burstCount++;
    b[n] = burst;
    // Kept in time order so the cycle walks them front to back.
    while (n > 0 && b[n - 1].time > b[n].time)
    {
        std::swap(b[n - 1], b[n]);
        --n;
    }
}

void ParticleEmission::ClearBursts()
{
    if (m_system)
        m_system->m_burstCount = 0;
}

namespace
{
std::uint32_t g_seedCounter = 1;
// Each session numbers its emitters from the start, so a session played again sprays as it did.
[[maybe_unused]] const bool kKeptPerSession = (SessionState::Keep(g_seedCounter), true);
}

ParticleSystem::ParticleSystem()
{
    m_rng = 0x9E3779B9u ^ (g_seedCounter++ * 0x85EBCA6Bu);
}

ParticleSystem::~ParticleSystem()
{
    if (m_system && m_slot >= 0)
        m_system->World().Remove(*this);
}

float ParticleSystem::Random01()
{
    // xorshift32: cheap, and good enough for where a snowflake starts.
    m_rng ^= m_rng << 13;
    m_rng ^= m_rng >> 17;
    m_rng ^= m_rng << 5;
    return static_cast<float>(m_rng >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::SetMaterial(std::shared_ptr<Material> material)
{
    m_material = std::move(material);
}

void ParticleSystem::ReportCount()
{
    if (m_system && m_slot >= 0)
        m_system->World().SetParticleCount(m_slot, m_count);
}

void ParticleSystem::EnsurePool()
{
    const size_t size = static_cast<size_t>(std::clamp(m_settings.maxParticles, 1, 10000));
    if (m_particles.size() != size)
    {
        m_particles.resize(size);
        m_count = std::min(m_count, static_cast<int>(size));
        ReportCount();
    }
}

void ParticleSystem::Play()
{
    SetTickPaused(false);
    EnsurePool();
    m_playing = true;
    m_stopPending = false;
    m_cycleTime = 0.0f;
    m_nextBurst = 0;
    m_emitDebt = 0.0f;
}

void ParticleSystem::Stop(bool clear)
{
    if (m_playing)
        m_stopPending = true;
    m_playing = false;
    if (clear)
        Clear();
}

void ParticleSystem::Clear()
{
    m_count = 0;
    ReportCount();
}

Matrix4 ParticleSystem::SimulationToWorld() const
{
    return m_settings.worldSpace ? Matrix4(1.0f) : GetTransform().LocalToWorldMatrix();
}

void ParticleSystem::Emit(int count)
{
    SetTickPaused(false);
    EnsurePool();
    if (count <= 0)
        return;
    const Transform& t = GetTransform();
    const Matrix4 emitter = m_settings.worldSpace ? t.LocalToWorldMatrix() : Matrix4(1.0f);
    const Quaternion rot = m_settings.worldSpace ? t.Rotation() : Quaternion(1, 0, 0, 0);
    for (int i = 0; i < count && m_count < static_cast<int>(m_particles.size()); ++i) SpawnOne(emitter, rot);
    ReportCount();
}

void ParticleSystem::SpawnOne(const Matrix4& emitter, const Quaternion& emitterRotation)
{
    const ParticleSettings& s = m_settings;
    Vector3 pos(0.0f);
    Vector3 dir(0.0f, 1.0f, 0.0f);
    const float phi = Random01() * 2.0f * Mathf::Pi;
    switch (s.shape)
    {
        case ParticleShape::Sphere:
        {
            const float z = Random01() * 2.0f - 1.0f;
            const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
            dir = {r * Mathf::Cos(phi), z, r * Mathf::Sin(phi)};
            pos = dir * (s.shapeRadius * Random01());
            break;
        }
        case ParticleShape::Cone:
        {
            const float a = Random01() * s.shapeAngle * Mathf::Deg2Rad;
            dir = {Mathf::Sin(a) * Mathf::Cos(phi), Mathf::Cos(a), Mathf::Sin(a) * Mathf::Sin(phi)};
            const float rr = s.shapeRadius * std::sqrt(Random01());
            const float phi2 = Random01() * 2.0f * Mathf::Pi;
            pos = {rr * Mathf::Cos(phi2), 0.0f, rr * Mathf::Sin(phi2)};
            break;
        }
        case ParticleShape::Box:
            pos = {(Random01() - 0.5f) * s.shapeBox.x, (Random01() - 0.5f) * s.shapeBox.y,
                   (Random01() - 0.5f) * s.shapeBox.z};
            break;
    }
    Particle& p = m_particles[static_cast<size_t>(m_count++)];
    p.position = Vector3(emitter * Vector4(pos, 1.0f));
    const float speed = s.speedMin + (s.speedMax - s.speedMin) * Random01();
    p.velocity = emitterRotation * dir * speed;
    p.lifetime = std::max(0.01f, s.lifetimeMin + (s.lifetimeMax - s.lifetimeMin) * Random01());
    p.age = 0.0f;
    p.size = s.sizeMin + (s.sizeMax - s.sizeMin) * Random01();
    const float t = Random01();
    p.color = {s.colorA.r + (s.colorB.r - s.colorA.r) * t, s.colorA.g + (s.colorB.g - s.colorA.g) * t,
               s.colorA.b + (s.colorB.b - s.colorA.b) * t, s.colorA.a + (s.colorB.a - s.colorA.a) * t};
    p.rotation = Random01() * 360.0f;
    p.spin = s.spinMin + (s.spinMax - s.spinMin) * Random01();
    ++m_emittedTotal;
}

void ParticleSystem::Simulate(float dt)
{
    if (dt <= 0.0f)
        return;
    const ParticleSettings& s = m_settings;
    if (m_playing)
    {
        EnsurePool();
        const int capacity = static_cast<int>(m_particles.size());
        // Most frames of a steady emitter spawn nothing: its frame is only worked out when one is born.
        Matrix4 emitter(1.0f);
        Quaternion rot(1, 0, 0, 0);
        bool framed = !s.worldSpace;
        const auto spawn = [&]
        {
            if (!framed)
            {
                const Transform& t = GetTransform();
                emitter = t.LocalToWorldMatrix();
                rot = t.Rotation();
                framed = true;
            }
            SpawnOne(emitter, rot);
        };
        if (m_emissionEnabled && m_rate > 0.0f)
        {
            m_emitDebt += m_rate * dt;
            const int n = static_cast<int>(m_emitDebt);
            m_emitDebt -= static_cast<float>(n);
            for (int i = 0; i < n && m_count < capacity; ++i) spawn();
        }
        m_cycleTime += dt;
        if (m_emissionEnabled)
            while (m_nextBurst < m_burstCount && m_bursts[m_nextBurst].time <= m_cycleTime)
            {
                for (int i = 0; i < m_bursts[m_nextBurst].count && m_count < capacity; ++i) spawn();
                ++m_nextBurst;
            }
        const float duration = std::max(s.duration, 0.01f);
        if (m_cycleTime >= duration)
        {
            if (s.looping)
            {
                m_cycleTime = std::fmod(m_cycleTime, duration);
                m_nextBurst = 0;
            }
            else
            {
                m_playing = false;
                m_stopPending = true;
            }
        }
    }

    const Vector3 gravity(0.0f, -9.81f * s.gravity * dt, 0.0f);
    const float keep = std::clamp(1.0f - s.drag * dt, 0.0f, 1.0f);
    for (int i = 0; i < m_count;)
    {
        Particle& p = m_particles[static_cast<size_t>(i)];
        p.age += dt;
        if (p.age >= p.lifetime)
        {
            p = m_particles[static_cast<size_t>(--m_count)];
            continue;
        }
        p.velocity = (p.velocity + gravity) * keep;
        p.position += p.velocity * dt;
        p.rotation += p.spin * dt;
        ++i;
    }
    ReportCount();

    if (m_stopPending && m_count == 0)
    {
        m_stopPending = false;
        if (s.stopAction == ParticleStopAction::Disable)
            GetSceneObject().SetActive(false);
    }
}

void ParticleSystem::OnEnable()
{
    m_system = &GetSceneObject().GetScene().GetSystem<RenderSystem>();
    m_system->World().Add(*this);
    if (m_settings.playOnAwake)
    {
        Clear();
        Play();
    }
}

void ParticleSystem::OnDisable()
{
    if (m_system)
        m_system->World().Remove(*this);
    m_playing = false;
    m_stopPending = false;
    Clear();
}

void ParticleSystem::Tick(float dt)
{
    // A system with nothing alive and nothing to come, or culled where its end matters to no one, has
    // nothing to tick until Play, Emit, showing it again or new settings: a level leaves thousands.
    if (m_culled && m_settings.looping && m_settings.stopAction == ParticleStopAction::None)
    {
        m_count = 0;
        ReportCount();
        SetTickPaused(true);
        return;
    }
    Simulate(dt);
    if (!m_playing && !m_stopPending && m_count == 0)
        SetTickPaused(true);
}

}  // namespace Snow
