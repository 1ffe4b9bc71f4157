#pragma once

#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Snow
{

class RenderSystem;
class ParticleSystem;

/// A number of particles emitted at once, `time` seconds after the system started playing.
struct ParticleBurst
{
    float time = 0.0f;
    int count = 10;
};

/// Where new particles start and which way they fly.
enum class ParticleShape
{
    /// From the centre outward in every direction.
    Sphere,
    /// Upward (+y of the system) in a cone of `shapeAngle` degrees from a disc of `shapeRadius`.
    Cone,
    /// From anywhere in a box of `shapeBox`, flying up.
    Box,
};

/// What a system does once it has stopped and its last particle died.
enum class ParticleStopAction
{
    None,
    /// Switches its object off, so a pooled effect is free again.
    Disable,
};

/// Everything that shapes a particle system; content sets it once per effect template.
struct ParticleSettings
{
    /// Length of one cycle in seconds; bursts repeat every cycle when looping.
    float duration = 1.0f;
    bool looping = true;
    /// Starts playing when the object comes alive.
    bool playOnAwake = true;
    /// Particles alive at most; the pool is made once at this size. [Limits: 1..10000]
    int maxParticles = 100;
    /// Particles live in the world (they trail behind a moving emitter) rather than moving with it.
    bool worldSpace = true;

    float lifetimeMin = 0.6f;
    float lifetimeMax = 1.0f;
    /// Start speed in world units per second.
    float speedMin = 1.0f;
    float speedMax = 2.0f;
    /// Start size (diameter) in world units.
    float sizeMin = 0.15f;
    float sizeMax = 0.3f;
    /// Size at the end of life as a multiple of the start size.
    float sizeEnd = 1.0f;
    /// Start colours: each particle picks between the two.
    Color colorA = Color::White();
    Color colorB = Color::White();
    /// Colour at the end of life, multiplied into the start colour; alpha 0 fades particles out.
    Color colorEnd{1.0f, 1.0f, 1.0f, 0.0f};
    /// Downward acceleration as a multiple of 9.81 world units per second squared.
    float gravity = 0.0f;
    /// Fraction of velocity lost per second. [Limits: 0..1]
    float drag = 0.0f;
    /// Start spin range in degrees per second (confetti tumbles).
    float spinMin = 0.0f;
    float spinMax = 0.0f;
    /// Flat squares (confetti) instead of soft round puffs.
    bool squares = false;

    ParticleShape shape = ParticleShape::Cone;
    float shapeRadius = 0.1f;
    float shapeAngle = 25.0f;
    Vector3 shapeBox{1.0f, 0.0f, 1.0f};

    ParticleStopAction stopAction = ParticleStopAction::None;
};

/// The emission settings of a particle system: a handle, so copies taken on creation still change the
/// system (as the game expects of its emission settings).
class ParticleEmission
{
public:
    ParticleEmission() = default;
    explicit ParticleEmission(ParticleSystem* system) : m_system(system) {}

    /// Particles per second while playing; zero or negative emits nothing.
    float RateOverTime() const;
    void SetRateOverTime(float rate);
    bool Enabled() const;
    void SetEnabled(bool enabled);
    /// Adds a burst; the system keeps at most 8.
    void AddBurst(const ParticleBurst& burst);
    void ClearBursts();

private:
    ParticleSystem* m_system = nullptr;
};

/// A CPU-simulated particle effect drawn as camera-facing quads. All systems that share a material are
/// drawn in one call. Simulates in headless runs too, so emission can be tested without a GPU.
///
///     auto* ps = obj->AddComponent<ParticleSystem>();
///     ps->Settings().gravity = 0.3f;
///     ps->Emission().SetRateOverTime(30.0f);
class ParticleSystem : public Component
{
public:
    struct Particle
    {
        Vector3 position{0.0f};
        Vector3 velocity{0.0f};
        Color color;
        float age = 0.0f;
        float lifetime = 1.0f;
        float size = 0.2f;
        float rotation = 0.0f;
        float spin = 0.0f;
    };

    ParticleSystem();
    ~ParticleSystem() override;

    /// The settings; changing `maxParticles` takes effect at the next `Play`.
    ParticleSettings& Settings()
    {
        // What the settings say decides whether a culled system may rest.
        SetTickPaused(false);
        return m_settings;
    }
    const ParticleSettings& Settings() const { return m_settings; }
    ParticleEmission Emission() { return ParticleEmission(this); }

    /// The material particles are drawn with; a soft white puff when none is set.
    const std::shared_ptr<Material>& GetMaterial() const { return m_material; }
    void SetMaterial(std::shared_ptr<Material> material);

    /// Starts (or restarts the cycle of) emission; live particles stay.
    void Play();
    /// Stops emitting; with `clear` the live particles vanish too.
    void Stop(bool clear = false);
    /// Removes every live particle.
    void Clear();
    /// Emits `count` particles now, even while stopped. [Limits: up to the free pool]
    void Emit(int count);
    bool IsPlaying() const { return m_playing; }
    /// Playing or still showing particles.
    bool IsAlive() const { return m_playing || m_count > 0; }
    int ParticleCount() const { return m_count; }
    /// Total particles emitted since creation (for tests and stats).
    std::int64_t EmittedTotal() const { return m_emittedTotal; }
    /// Advances the simulation; the engine calls it every frame tick. [Units: seconds]
    void Simulate(float dt);
    /// Out of sight (or back in it). A culled looping system without a stop action, whose end nothing
    /// waits for, drops its particles and neither emits nor moves any until it is shown again; any other
    /// system runs on as ever, since its end may matter. Only what is drawn differs.
    void SetCulled(bool culled)
    {
        m_culled = culled;
        if (!culled)
            SetTickPaused(false);
    }
    bool IsCulled() const { return m_culled; }

    /// Live particles, first `ParticleCount()` entries. Positions are world space when `worldSpace`.
    const std::vector<Particle>& Particles() const { return m_particles; }
    /// Where live particles are drawn from: identity for world space, the object's placement otherwise.
    Matrix4 SimulationToWorld() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Tick(float dt) override;

private:
    friend class ParticleEmission;
    friend class RenderSystem;
    friend class RenderWorld;
    void SpawnOne(const Matrix4& emitter, const Quaternion& emitterRotation);
    void EnsurePool();
    float Random01();
    // Tells the render world the live count (see RenderWorld::ParticleCounts).
    void ReportCount();

    ParticleSettings m_settings;
    std::shared_ptr<Material> m_material;
    std::vector<Particle> m_particles;
    ParticleBurst m_bursts[8];
    int m_burstCount = 0;
    int m_nextBurst = 0;
    int m_count = 0;
    float m_rate = 10.0f;
    float m_emitDebt = 0.0f;
    float m_cycleTime = 0.0f;
    std::int64_t m_emittedTotal = 0;
    RenderSystem* m_system = nullptr;
    int m_slot = -1;
    // Cosmetic randomness has its own generator, so effects never shift the game's seeded sequence.
    std::uint32_t m_rng = 0x9E3779B9u;
    bool m_emissionEnabled = true;
    bool m_playing = false;
    bool m_stopPending = false;
    bool m_culled = false;
};

}  // namespace Snow
