#pragma once

#include "engine/anim/AnimClip.h"
#include "engine/scene/Component.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Snow
{

/// An animation state player: states registered by name, each a procedural clip over the model's parts;
/// `Play(name)` switches state with a brief blend. Parts are looked up once, when a state is added, and
/// their rest pose is taken then; the pose is written in the late tick, and nothing allocates per frame.
/// While enabled the animator owns its parts' local placement; disable it to hand them to something else
/// (physics, a knock-out): when enabled again it writes the whole pose afresh.
///
///     auto* anim = model->AddComponent<Animator>();
///     anim->AddState("Idle", idleClip);
///     anim->AddState("Ski", skiClip);
///     anim->Play("Ski");
class Animator : public Component
{
public:
    /// Blend time a new animator starts with. [Units: seconds]
    static constexpr float DefaultBlendTime = 0.15f;

    /// Registers (or replaces) the state `name`. The first state added is the one playing.
    void AddState(std::string name, std::shared_ptr<const AnimClip> clip);
    bool HasState(std::string_view name) const;

    /// Plays the state `name`, blending from the current pose over the blend time. Playing the state
    /// already playing goes on with it, unless it is a one-shot that has ended, which starts again.
    /// An unknown name logs a warning and keeps the current state.
    void Play(std::string_view name);
    /// Name of the state playing; empty before any state was added.
    const std::string& CurrentState() const;
    /// Seconds since the current state started, animator speed applied.
    float StateTime() const { return m_stateTime; }
    /// Whether the current state is a one-shot clip that has reached its end.
    bool IsStateFinished() const;

    /// Most parts (and bound parts) of a model whose clips animators may share samples of.
    static constexpr std::size_t kSharedParts = 16;

    /// Seconds a state change blends over. [Limits: value >= 0; default 0.15]
    void SetBlendTime(float seconds) { m_blendTime = seconds < 0.0f ? 0.0f : seconds; }
    float BlendTime() const { return m_blendTime; }
    /// Playback rate of every state. [Limits: value >= 0; default 1]
    void SetSpeed(float speed) { m_speed = speed < 0.0f ? 0.0f : speed; }
    float Speed() const { return m_speed; }
    /// Seconds added to the time of looping clips, so a crowd sharing clips does not move in step.
    void SetTimeOffset(float seconds)
    {
        WritePoseIfDue();
        m_timeOffset = seconds;
    }

    /// Marks the model as out of sight (or back in it). While culled the clock and the state changes run
    /// exactly as before but no pose is written; the pose due is written the moment the animator is
    /// unculled or disabled (a knock-out hands the parts over where the pose put them), so what anybody
    /// but the eye reads of the parts never differs.
    void SetCulled(bool culled);
    bool IsCulled() const { return m_culled; }

    /// Takes the current local placement of every bound part as its rest pose.
    void CaptureRestPose();
    /// Samples the current state and writes the pose now, advancing `dt` seconds first (the late tick
    /// does this every frame). [Units: seconds]
    void Evaluate(float dt);

    /// The half turns last worked out for each axis of a part's pose rotation (x, y, z), kept so an angle
    /// that holds still is not turned again. An angle of +0 (whose turn is the identity) is never asked.
    struct HalfTurns
    {
        std::uint32_t angle[3] = {0, 0, 0};
        float cos[3] = {1.0f, 1.0f, 1.0f};
        float sin[3] = {0.0f, 0.0f, 0.0f};
    };

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateTick(float dt) override;

private:
    struct Part
    {
        std::string path;
        Transform* transform = nullptr;
        Vector3 restPosition{0.0f};
        Quaternion restRotation{1, 0, 0, 0};
        AnimPartPose written;
        bool hasWritten = false;
        HalfTurns turns;
    };
    struct State
    {
        std::string name;
        std::shared_ptr<const AnimClip> clip;
        std::vector<int> slots;
        // The clip's part posing each slot, -1 for a slot the clip leaves at rest (the inverse of `slots`,
        // kept for a shared clip, whose slots are all different and below kSharedParts). In place, so a
        // skier made in play allocates nothing more for it.
        std::array<std::int8_t, kSharedParts> partOfSlot{};
        // Whether animators playing this clip at the same time share one sample.
        bool shared = false;
    };

    int BindPart(const std::string& path);
    int FindState(std::string_view name) const;
    void EnterState(int index, bool blend);
    // Seconds into the current clip at the last evaluation (looping clips wrapped, with the offset).
    float PoseTime() const;
    // Samples the current state at the last evaluated time into m_sampled (and m_sampledRotation when
    // the clip shares its samples); returns whether the rotations were filled.
    bool Sample();
    // Writes the pose of the last evaluation to the parts.
    void WritePose();
    // WritePose for a shared clip played unblended: straight from the shared sample, each rotation
    // worked out only for a part whose angles changed.
    void WriteSharedPose(const State& state);
    void WritePoseIfDue()
    {
        if (m_poseDue)
            WritePose();
    }

    std::vector<Part> m_parts;
    std::vector<State> m_states;
    std::vector<AnimPartPose> m_sampled;
    std::vector<Quaternion> m_sampledRotation;
    std::vector<AnimPartPose> m_blendFrom;
    int m_current = -1;
    float m_stateTime = 0.0f;
    float m_blendTime = DefaultBlendTime;
    float m_blendElapsed = 0.0f;
    bool m_blending = false;
    float m_speed = 1.0f;
    float m_timeOffset = 0.0f;
    // The last evaluation, kept to write its pose later while culled.
    float m_poseStateTime = 0.0f;
    float m_poseWeight = 1.0f;
    bool m_poseDue = false;
    bool m_culled = false;
};

}  // namespace Snow
