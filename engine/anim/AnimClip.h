#pragma once

#include "engine/core/Math.h"

#include <functional>
#include <string>
#include <vector>

namespace Snow
{

/// Offsets of one model part from its rest pose, as a clip writes them.
struct AnimPartPose
{
    /// Added to the rest local position. [Units: world units]
    Vector3 position{0.0f};
    /// Euler angles applied after the rest local rotation (z, then x, then y). [Units: degrees]
    Vector3 rotation{0.0f};
};

/// What a clip's sample function writes into: the pose of the clip's own parts, indexed in the order of
/// `AnimClip::parts`. Every part starts each sample at its rest pose (zero offsets).
class AnimPose
{
public:
    AnimPose(AnimPartPose* poses, const int* slots, int count)
        : m_poses(poses), m_slots(slots), m_count(count)
    {
    }

    /// Turns part `part` by Euler angles `degrees` from its rest rotation. [Limits: 0 <= part < PartCount()]
    void Rotate(int part, const Vector3& degrees)
    {
        if (AnimPartPose* p = Slot(part))
            p->rotation = degrees;
    }
    /// Moves part `part` by `offset` from its rest local position.
    void Move(int part, const Vector3& offset)
    {
        if (AnimPartPose* p = Slot(part))
            p->position = offset;
    }
    /// Parts of the clip being sampled.
    int PartCount() const { return m_count; }

private:
    // Parts that the model lacks map to -1 and swallow their writes.
    AnimPartPose* Slot(int part) const
    {
        if (part < 0 || part >= m_count || m_slots[part] < 0)
            return nullptr;
        return &m_poses[m_slots[part]];
    }

    AnimPartPose* m_poses;
    const int* m_slots;
    int m_count;
};

/// A procedural animation over named model parts: a sample function of the time in the clip that writes
/// offsets from the rest pose. One clip may be shared by every model that has parts of these names.
///
///     auto ski = std::make_shared<AnimClip>();
///     ski->parts = {"Body", "LegL", "LegR"};
///     ski->length = 0.8f;
///     ski->sample = [](float t, AnimPose& pose) {
///         const float s = Mathf::Sin(t / 0.8f * 2.0f * Mathf::Pi);
///         pose.Rotate(0, {10.0f, 0.0f, 5.0f * s});
///         pose.Rotate(1, {20.0f * s, 0.0f, 0.0f});
///         pose.Rotate(2, {-20.0f * s, 0.0f, 0.0f});
///     };
struct AnimClip
{
    /// Paths of the parts below the animator's object ("Model/Body"), found with `Transform::Find`.
    std::vector<std::string> parts;
    /// Seconds of one cycle (looping) or of the whole clip (one-shot). [Limits: value > 0]
    float length = 1.0f;
    /// Whether the clip repeats; a one-shot clip holds its last pose when it ends.
    bool loop = true;
    /// State to blend into when a one-shot clip ends; empty keeps the last pose.
    std::string next;
    /// Writes the pose at `time` seconds into the clip (0..length; wrapped for looping clips).
    std::function<void(float time, AnimPose& pose)> sample;
    /// Whether `sample` is a pure function of the time (it reads nothing else and the clip is not changed
    /// once played): animators that play the clip at the same time in the same frame then share one
    /// sample, so a crowd that joined together is sampled once per distinct time instead of once a skier.
    bool shareSamples = false;
};

}  // namespace Snow
