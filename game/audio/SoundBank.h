#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/VoiceMixer.h"
#include "game/audio/SoundCue.h"

#include <memory>

/// The game's sounds, made procedurally on first use and kept for the process, with how each is played:
/// its loudness, how often it may start again, how many of it may sound at once and how much it matters
/// when voices run short. All are short, soft-edged and tuned to one key (C major), so they sit together.
class SoundBank
{
public:
    /// The clip of `cue`. [Limits: cue < SoundCue::Count]
    static const std::shared_ptr<const Snow::AudioClip>& Clip(SoundCue cue);
    /// How `cue` is played at its base loudness and pitch.
    static Snow::VoiceSettings Settings(SoundCue cue);
    /// A pitch `step` notes up the major pentatonic scale, for sounds that climb with a streak.
    /// [Limits: step >= 0; held at two octaves]
    static float PentatonicPitch(int step);
};
