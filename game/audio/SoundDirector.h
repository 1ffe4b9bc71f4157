#pragma once

#include "engine/audio/VoiceMixer.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "game/audio/SoundCue.h"

#include <any>
#include <array>
#include <memory>
#include <vector>

namespace Snow
{
class AudioSource;
}

namespace Quarn::Event
{
class EventListener;
}

/// Listens to the game's events on the bus and turns them into sound: each moment becomes one cue of the
/// `SoundBank`, requests of one cue within a frame are gathered into a single, slightly louder voice (a
/// crowd of hundreds hitting a row of trees is one thud, not hundreds), and the engine's voice mixer holds
/// the rest to its limits. Under it all lies a bed of wind and skis that swells with the crowd. Key M
/// mutes and unmutes, and the choice is kept in the player's data. Without an audio device it only counts.
class SoundDirector : public Snow::Component
{
public:
    SoundDirector();
    ~SoundDirector() override;

    /// Starts `cue` at this frame's end (gathered with the frame's other requests of it, at their mean
    /// place between the speakers). `pitch` replaces the cue's own climb when given.
    /// [Limits: pitch 0.25..4, 0 for the cue's own; pan -1 (left) .. 1 (right)]
    void Request(SoundCue cue, float pitch = 0.0f, float pan = 0.0f);
    /// Where a point of the world is heard between the speakers: by where it shows across the screen, a
    /// little narrower than the screen so that nothing is heard in one ear only. 0 without a camera.
    /// [Limits: -kPanWidth..kPanWidth]
    static float PanOf(const Snow::Vector3& world);
    static constexpr float kPanWidth = 0.8f;
    /// The last voice of `cue` started, as the mixer was asked to play it.
    const Snow::VoiceSettings& LastPlayed(SoundCue cue) const { return m_lastPlayed[static_cast<size_t>(cue)]; }
    /// Mutes or unmutes the game and keeps the choice in the player's data.
    void SetMuted(bool muted);

    /// Requests of `cue` so far, and voices of it the mixer started.
    int Requested(SoundCue cue) const { return m_requested[static_cast<size_t>(cue)]; }
    int Played(SoundCue cue) const { return m_played[static_cast<size_t>(cue)]; }
    /// The bed's loops: wind and skis.
    Snow::AudioSource* Wind() const { return m_wind; }
    Snow::AudioSource* Skis() const { return m_skis; }

    /// Mutes the game from its start for this run (`--mute`), whatever the player's data says.
    static void SetMutedFromStart(bool muted) { s_mutedFromStart = muted; }

protected:
    void OnCreate() override;
    void OnStart() override;
    void Tick(float dt) override;
    void LateTick(float dt) override;
    void OnDestroy() override;

private:
    struct Pending
    {
        int count = 0;
        float pitch = 1.0f;
        float panSum = 0.0f;
    };
    // Where the crowd shows: the place of the moments that belong to it as a whole (a gate, a block).
    static float CrowdPan();

    void Listen(int eventId, void (SoundDirector::*handler)(const std::any&));
    void OnRescue(const std::any&);
    void OnKnockOut(const std::any&);
    void OnGate(const std::any& data);
    void OnTree(const std::any&);
    void OnJump(const std::any&);
    void OnLanding(const std::any&);
    void OnFinish(const std::any&);
    void OnFailed(const std::any&);
    void OnBonus(const std::any& data);
    void OnCoin(const std::any&);
    void OnClick(const std::any&);
    void UpdateBed(float dt);
    void Flush();

    std::unique_ptr<Quarn::Event::EventListener> m_listener;
    Snow::AudioSource* m_wind = nullptr;
    Snow::AudioSource* m_skis = nullptr;
    std::array<Pending, static_cast<size_t>(SoundCue::Count)> m_pending{};
    std::array<int, static_cast<size_t>(SoundCue::Count)> m_requested{};
    std::array<int, static_cast<size_t>(SoundCue::Count)> m_played{};
    std::array<Snow::VoiceSettings, static_cast<size_t>(SoundCue::Count)> m_lastPlayed{};
    // Pickups in quick succession climb the scale; a pause or a knock-out starts again at the bottom.
    int m_pickupRun = 0;
    float m_sincePickup = 0.0f;
    int m_coinTicks = 0;
    // Block values hit this level, lowest first: a block's place among them is its note.
    std::vector<int> m_bonusValues;
    // Knock-outs and landings take turns through a few pitches so repeats do not sound mechanical.
    int m_variation = 0;

    static inline bool s_mutedFromStart = false;
};
