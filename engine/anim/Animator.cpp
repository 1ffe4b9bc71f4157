#include "engine/anim/Animator.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include "engine/core/Time.h"
#include "engine/core/Trig.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

namespace Snow
{

namespace
{

const std::string kNoState;

// A pose's rotation in degrees as a quaternion, in the order of EulerToQuaternion (y, then x, then z).
// Most parts swing about one axis: an axis at zero adds the identity, so its sine, cosine and product are
// skipped, which takes most of the cost out of a crowd's poses. A part's other axes mostly hold still (a
// lean, a crouch), so each axis keeps the half turn it last worked out and takes it again for the same
// angle: the same bits, without the sine and cosine.
Quaternion PoseRotation(const Vector3& degrees, Animator::HalfTurns& turns)
{
    const Vector3 half = degrees * Mathf::Deg2Rad * 0.5f;
    const auto turn = [&](int axis, float angle)
    {
        const auto bits = std::bit_cast<std::uint32_t>(angle);
        if (turns.angle[axis] != bits)
        {
            turns.angle[axis] = bits;
            turns.cos[axis] = Mathf::Cos(angle);
            turns.sin[axis] = Mathf::Sin(angle);
        }
    };
    Quaternion q(1, 0, 0, 0);
    if (half.y != 0.0f)
    {
        turn(1, half.y);
        q = Quaternion(turns.cos[1], 0.0f, turns.sin[1], 0.0f);
    }
    if (half.x != 0.0f)
    {
        turn(0, half.x);
        q = q * Quaternion(turns.cos[0], turns.sin[0], 0.0f, 0.0f);
    }
    if (half.z != 0.0f)
    {
        turn(2, half.z);
        q = q * Quaternion(turns.cos[2], 0.0f, 0.0f, turns.sin[2]);
    }
    return q;
}

// Samples shared by the animators of one frame (clips that allow it): a crowd that joined together plays
// its clips at a handful of distinct times. Direct-mapped on the clip and the time. An entry holds its
// clip, so no other clip can take that address while the entry may still match.
constexpr std::size_t kSharedParts = Animator::kSharedParts;
constexpr std::size_t kSharedEntries = 64;

struct SharedSample
{
    std::shared_ptr<const AnimClip> clip;
    std::int64_t frame = -1;
    std::uint32_t timeBits = 0;
    std::array<AnimPartPose, kSharedParts> poses{};
    std::array<Quaternion, kSharedParts> rotations{};
    std::array<Animator::HalfTurns, kSharedParts> turns{};
    // Which of `rotations` are worked out for this sample.
    std::uint32_t rotationsKnown = 0;

    const Quaternion& Rotation(std::size_t part)
    {
        if (!(rotationsKnown & (1u << part)))
        {
            rotations[part] = PoseRotation(poses[part].rotation, turns[part]);
            rotationsKnown |= 1u << part;
        }
        return rotations[part];
    }
};

SharedSample& SharedSampleSlot(const AnimClip* clip, std::uint32_t timeBits)
{
    static std::array<SharedSample, kSharedEntries> entries;
    const auto address = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(clip) >> 4);
    return entries[((timeBits * 2654435761u) ^ address) % kSharedEntries];
}

const std::array<int, kSharedParts>& IdentitySlots()
{
    static const std::array<int, kSharedParts> slots = []
    {
        std::array<int, kSharedParts> s{};
        for (std::size_t i = 0; i < kSharedParts; ++i) s[i] = static_cast<int>(i);
        return s;
    }();
    return slots;
}

// The shared sample of `clip` at `time` this frame, sampled first if no animator has yet.
SharedSample& FetchSharedSample(const std::shared_ptr<const AnimClip>& clip, int count, float time)
{
    const auto timeBits = std::bit_cast<std::uint32_t>(time);
    SharedSample& shared = SharedSampleSlot(clip.get(), timeBits);
    const std::int64_t frame = Time::FrameCount();
    if (shared.clip != clip || shared.frame != frame || shared.timeBits != timeBits)
    {
        // An entry mostly goes to the same clip at another time: its count is not touched for nothing.
        if (shared.clip != clip)
            shared.clip = clip;
        shared.frame = frame;
        shared.timeBits = timeBits;
        shared.rotationsKnown = 0;
        std::fill_n(shared.poses.begin(), count, AnimPartPose{});
        AnimPose pose(shared.poses.data(), IdentitySlots().data(), count);
        clip->sample(time, pose);
    }
    return shared;
}

// A clip's samples can be shared when each of its parts has a slot of its own: a sample's writes then
// land in one place whether they go through a shared pose or straight into the animator's.
bool CanShare(const AnimClip& clip, const std::vector<int>& slots)
{
    if (!clip.shareSamples || slots.size() > kSharedParts)
        return false;
    for (const int slot : slots)
        if (slot >= static_cast<int>(kSharedParts))
            return false;
    for (std::size_t i = 0; i < slots.size(); ++i)
        for (std::size_t j = i + 1; j < slots.size(); ++j)
            if (slots[i] >= 0 && slots[i] == slots[j])
                return false;
    return true;
}

}  // namespace

void Animator::AddState(std::string name, std::shared_ptr<const AnimClip> clip)
{
    if (!clip)
    {
        Log::Warning("[Animator] - State \"{0}\" on \"{1}\" has no clip and was not added.", name,
                     GetSceneObject().GetName());
        return;
    }
    // A replaced state or new parts change what the pose due would be: it goes out first.
    WritePoseIfDue();
    State state{std::move(name), std::move(clip), {}, {}, false};
    state.slots.reserve(state.clip->parts.size());
    for (const std::string& path : state.clip->parts) state.slots.push_back(BindPart(path));
    state.shared = CanShare(*state.clip, state.slots);
    state.partOfSlot.fill(-1);
    if (state.shared)
        for (std::size_t i = 0; i < state.slots.size(); ++i)
            if (const int slot = state.slots[i]; slot >= 0)
                state.partOfSlot[static_cast<std::size_t>(slot)] = static_cast<std::int8_t>(i);
    m_sampled.resize(m_parts.size());
    m_sampledRotation.resize(m_parts.size(), Quaternion(1, 0, 0, 0));
    m_blendFrom.resize(m_parts.size());

    const int existing = FindState(state.name);
    if (existing >= 0)
    {
        m_states[static_cast<size_t>(existing)] = std::move(state);
        return;
    }
    m_states.push_back(std::move(state));
    if (m_current < 0)
        EnterState(static_cast<int>(m_states.size()) - 1, false);
}

bool Animator::HasState(std::string_view name) const
{
    return FindState(name) >= 0;
}

int Animator::FindState(std::string_view name) const
{
    for (size_t i = 0; i < m_states.size(); ++i)
        if (m_states[i].name == name)
            return static_cast<int>(i);
    return -1;
}

int Animator::BindPart(const std::string& path)
{
    for (size_t i = 0; i < m_parts.size(); ++i)
        if (m_parts[i].path == path)
            return static_cast<int>(i);
    Part part;
    part.path = path;
    part.transform = GetTransform().Find(path);
    // A missing part is kept as an empty slot, so the warning comes once and the other parts still move.
    if (part.transform)
    {
        part.restPosition = part.transform->LocalPosition();
        part.restRotation = part.transform->LocalRotation();
    }
    else
        Log::Warning("[Animator] - \"{0}\" has no part \"{1}\" to animate.", GetSceneObject().GetName(),
                     path);
    m_parts.push_back(std::move(part));
    return static_cast<int>(m_parts.size()) - 1;
}

void Animator::Play(std::string_view name)
{
    const int index = FindState(name);
    if (index < 0)
    {
        Log::Warning("[Animator] - State \"{0}\" doesn't exist on \"{1}\"; \"{2}\" keeps playing.", name,
                     GetSceneObject().GetName(), CurrentState());
        return;
    }
    if (index == m_current && !IsStateFinished())
        return;
    EnterState(index, true);
}

void Animator::EnterState(int index, bool blend)
{
    // The blend starts from the pose of the last evaluation, on screen or due.
    WritePoseIfDue();
    m_blending = blend && m_blendTime > 0.0f && m_current >= 0;
    if (m_blending)
    {
        // Blending starts from the pose on screen, which may itself be half way through an earlier blend.
        for (size_t i = 0; i < m_parts.size(); ++i) m_blendFrom[i] = m_parts[i].written;
        m_blendElapsed = 0.0f;
    }
    m_current = index;
    m_stateTime = 0.0f;
}

const std::string& Animator::CurrentState() const
{
    return m_current >= 0 ? m_states[static_cast<size_t>(m_current)].name : kNoState;
}

bool Animator::IsStateFinished() const
{
    if (m_current < 0)
        return false;
    const AnimClip& clip = *m_states[static_cast<size_t>(m_current)].clip;
    return !clip.loop && m_stateTime >= clip.length;
}

void Animator::CaptureRestPose()
{
    WritePoseIfDue();
    for (Part& part : m_parts)
    {
        if (!part.transform)
            continue;
        part.restPosition = part.transform->LocalPosition();
        part.restRotation = part.transform->LocalRotation();
        part.written = {};
        part.hasWritten = false;
    }
}

void Animator::OnEnable()
{
    // Others may have moved the parts while the animator was off, so nothing on screen can be trusted.
    for (Part& part : m_parts) part.hasWritten = false;
}

void Animator::OnDisable()
{
    // Whoever takes the parts over (physics, a knock-out) finds them where the pose put them.
    WritePoseIfDue();
}

void Animator::SetCulled(bool culled)
{
    m_culled = culled;
    if (!culled)
        WritePoseIfDue();
}

void Animator::LateTick(float dt)
{
    Evaluate(dt);
}

void Animator::Evaluate(float dt)
{
    if (m_current < 0)
        return;
    m_stateTime += dt * m_speed;
    {
        const AnimClip& clip = *m_states[static_cast<size_t>(m_current)].clip;
        if (!clip.loop && m_stateTime >= clip.length && !clip.next.empty())
        {
            const int next = FindState(clip.next);
            if (next >= 0 && next != m_current)
                EnterState(next, true);
        }
    }

    float weight = 1.0f;
    if (m_blending)
    {
        m_blendElapsed += dt;
        weight = std::min(m_blendElapsed / m_blendTime, 1.0f);
        m_blending = weight < 1.0f;
    }

    // The clip's time is worked out when the pose is written: a culled crowd skips it.
    m_poseStateTime = m_stateTime;
    m_poseWeight = weight;
    m_poseDue = true;
    if (!m_culled)
        WritePose();
}

float Animator::PoseTime() const
{
    const AnimClip& clip = *m_states[static_cast<size_t>(m_current)].clip;
    const float length = clip.length > 0.0f ? clip.length : 1.0f;
    float time = std::min(m_poseStateTime, length);
    if (clip.loop)
    {
        time = std::fmod(m_poseStateTime + m_timeOffset, length);
        if (time < 0.0f)
            time += length;
    }
    return time;
}

bool Animator::Sample()
{
    const State& state = m_states[static_cast<size_t>(m_current)];
    const AnimClip& clip = *state.clip;
    std::fill(m_sampled.begin(), m_sampled.end(), AnimPartPose{});
    if (!clip.sample)
        return false;
    const float poseTime = PoseTime();
    const int count = static_cast<int>(state.slots.size());
    if (!state.shared)
    {
        AnimPose pose(m_sampled.data(), state.slots.data(), count);
        clip.sample(poseTime, pose);
        return false;
    }

    SharedSample& shared = FetchSharedSample(state.clip, count, poseTime);
    std::fill(m_sampledRotation.begin(), m_sampledRotation.end(), Quaternion(1, 0, 0, 0));
    for (int i = 0; i < count; ++i)
    {
        const int slot = state.slots[static_cast<size_t>(i)];
        if (slot < 0)
            continue;
        m_sampled[static_cast<size_t>(slot)] = shared.poses[static_cast<size_t>(i)];
        m_sampledRotation[static_cast<size_t>(slot)] = shared.Rotation(static_cast<size_t>(i));
    }
    return true;
}

void Animator::WriteSharedPose(const State& state)
{
    SharedSample& shared = FetchSharedSample(state.clip, static_cast<int>(state.slots.size()), PoseTime());
    const auto& partOf = state.partOfSlot;
    // Slot by slot, in the order WritePose writes them, so every transform is marked as it would be.
    for (size_t i = 0; i < m_parts.size(); ++i)
    {
        Part& part = m_parts[i];
        if (!part.transform)
            continue;
        const int j = i < partOf.size() ? partOf[i] : -1;
        const AnimPartPose p = j >= 0 ? shared.poses[static_cast<size_t>(j)] : AnimPartPose{};
        if (!part.hasWritten || p.position != part.written.position)
            part.transform->SetLocalPosition(part.restPosition + p.position);
        if (!part.hasWritten || p.rotation != part.written.rotation)
        {
            const Quaternion offset = j >= 0 ? shared.Rotation(static_cast<size_t>(j)) : Quaternion(1, 0, 0, 0);
            part.transform->SetLocalRotation(part.restRotation * offset);
        }
        part.written = p;
        part.hasWritten = true;
    }
}

void Animator::WritePose()
{
    m_poseDue = false;
    if (const State& state = m_states[static_cast<size_t>(m_current)];
        state.shared && state.clip->sample && m_poseWeight >= 1.0f)
    {
        WriteSharedPose(state);
        return;
    }
    const bool rotationsSampled = Sample();
    const float weight = m_poseWeight;
    for (size_t i = 0; i < m_parts.size(); ++i)
    {
        Part& part = m_parts[i];
        if (!part.transform)
            continue;
        AnimPartPose p = m_sampled[i];
        if (weight < 1.0f)
        {
            p.position = glm::mix(m_blendFrom[i].position, p.position, weight);
            p.rotation = glm::mix(m_blendFrom[i].rotation, p.rotation, weight);
        }
        // What did not change is not written again, so resting parts do not dirty their transforms.
        if (!part.hasWritten || p.position != part.written.position)
            part.transform->SetLocalPosition(part.restPosition + p.position);
        if (!part.hasWritten || p.rotation != part.written.rotation)
        {
            // A shared sample brings the rotation of its own unblended pose along.
            const Quaternion offset =
                rotationsSampled && weight >= 1.0f ? m_sampledRotation[i] : PoseRotation(p.rotation, part.turns);
            part.transform->SetLocalRotation(part.restRotation * offset);
        }
        part.written = p;
        part.hasWritten = true;
    }
}

}  // namespace Snow
