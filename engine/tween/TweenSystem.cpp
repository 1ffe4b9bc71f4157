#include "engine/tween/TweenSystem.h"

#include "engine/core/Log.h"
#include "engine/core/Trig.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <exception>

namespace Snow
{

TweenSystem::TweenSystem(Scene& scene) : System(scene), m_life(std::make_shared<char>(0)) {}

TweenSystem::~TweenSystem() = default;

std::uint32_t TweenSystem::Acquire()
{
    std::uint32_t index;
    if (!m_free.empty())
    {
        index = m_free.back();
        m_free.pop_back();
        Record& r = m_records[index];
        const std::uint32_t generation = r.generation;
        r = Record{};
        r.generation = generation;
    }
    else
    {
        index = static_cast<std::uint32_t>(m_records.size());
        m_records.emplace_back();
    }
    m_records[index].alive = true;
    ++m_aliveCount;
    (m_updating ? m_pending : m_active).push_back(index);
    return index;
}

void TweenSystem::Release(std::uint32_t index)
{
    // The slot goes back to the free list when the next update compacts the active list, so an index is
    // never listed twice.
    Record& r = m_records[index];
    r.alive = false;
    ++r.generation;
    r.transform = nullptr;
    r.link.reset();
    r.get = nullptr;
    r.set = nullptr;
    r.onComplete = nullptr;
    r.onUpdate = nullptr;
    --m_aliveCount;
}

TweenSystem::Record* TweenSystem::Resolve(std::uint32_t index, std::uint32_t generation)
{
    if (index >= m_records.size())
        return nullptr;
    Record& r = m_records[index];
    return r.alive && r.generation == generation ? &r : nullptr;
}

Tween TweenSystem::HandleOf(std::uint32_t index)
{
    return Tween(this, m_life, index, m_records[index].generation);
}

bool TweenSystem::TargetAlive(const Record& r) const
{
    return !r.linked || !r.link.expired();
}

void TweenSystem::Update(float dt)
{
    m_updating = true;
    const size_t count = m_active.size();
    for (size_t i = 0; i < count; ++i)
    {
        const std::uint32_t index = m_active[i];
        Record& r = m_records[index];
        if (!r.alive)
            continue;
        if (!TargetAlive(r))
        {
            Release(index);
            continue;
        }
        Step(index, dt);
    }
    m_updating = false;

    // Keep creation order: a later tween of the same property writes last and wins.
    size_t kept = 0;
    for (size_t i = 0; i < m_active.size(); ++i)
    {
        const std::uint32_t index = m_active[i];
        if (m_records[index].alive)
            m_active[kept++] = index;
        else
            m_free.push_back(index);
    }
    m_active.resize(kept);
    for (std::uint32_t index : m_pending)
    {
        if (m_records[index].alive)
            m_active.push_back(index);
        else
            m_free.push_back(index);
    }
    m_pending.clear();
}

void TweenSystem::Step(std::uint32_t index, float dt)
{
    Record& r = m_records[index];
    if (r.delay > 0.0f)
    {
        r.delay -= dt;
        if (r.delay > 0.0f)
            return;
        dt = -r.delay;
        r.delay = 0.0f;
    }
    if (!r.started)
        StartUp(r);
    r.elapsed += dt;

    const bool endless = r.loops < 0;
    const float total = r.duration * static_cast<float>(std::max(r.loops, 1));
    if (r.duration <= 0.0f || (!endless && r.elapsed >= total))
    {
        ApplyFinal(r);
        Invoke(r.onUpdate);
        Finish(index, true, false);
        return;
    }

    const int loop = static_cast<int>(r.elapsed / r.duration);
    const float t = (r.elapsed - static_cast<float>(loop) * r.duration) / r.duration;
    if (loop != r.loopIndex)
    {
        r.loopIndex = loop;
        r.shakeSegment = -1;
        r.shakeTo = Vector3(0.0f);
    }
    Apply(r, t, r.loopType == LoopType::Yoyo && (loop % 2) == 1);
    // The update callback may kill this very tween; the record stays in place either way.
    if (r.alive)
        Invoke(r.onUpdate);
}

void TweenSystem::StartUp(Record& r)
{
    r.started = true;
    Transform* t = r.transform;
    switch (r.kind)
    {
        case ValueKind::Position:
            r.from = Vector4(t->Position(), 0);
            break;
        case ValueKind::LocalPosition:
            r.from = Vector4(t->LocalPosition(), 0);
            break;
        case ValueKind::LocalAxis:
            r.from = Vector4(t->LocalPosition()[r.axis], 0, 0, 0);
            break;
        case ValueKind::Scale:
            r.from = Vector4(t->LocalScale(), 0);
            break;
        case ValueKind::LocalRotation:
            r.fromRotation = t->LocalRotation();
            if (r.rotateMode == RotateMode::Fast)
            {
                const Quaternion q = EulerToQuaternion(Vector3(r.to));
                r.toRotation = r.relative ? r.fromRotation * q : q;
            }
            else if (r.rotateMode == RotateMode::FastBeyond360)
            {
                r.from = Vector4(t->LocalEulerAngles(), 0);
                if (r.relative)
                    r.to += r.from;
            }
            return;
        case ValueKind::Punch:
        case ValueKind::Shake:
            r.fromRotation = t->LocalRotation();
            r.from = Vector4(r.channel == Channel::LocalScale ? t->LocalScale() : t->LocalPosition(), 0);
            return;
        case ValueKind::Float:
        case ValueKind::Int:
        case ValueKind::Vector3:
        case ValueKind::Color:
            if (r.get)
                r.from = r.get();
            break;
    }
    if (r.relative)
        r.to += r.from;
}

void TweenSystem::Apply(Record& r, float t, bool backward)
{
    if (r.kind == ValueKind::Punch || r.kind == ValueKind::Shake)
    {
        WriteVibration(r, VibrationOffset(r, t));
        return;
    }
    // A backward yoyo loop plays the forward loop in reverse time, ease included.
    ApplyProgress(r, EaseValue(r.ease, backward ? 1.0f - t : t));
}

void TweenSystem::ApplyProgress(Record& r, float p)
{
    if (r.kind == ValueKind::LocalRotation)
    {
        Quaternion q;
        if (r.rotateMode == RotateMode::Fast)
            q = Mathf::Slerp(r.fromRotation, r.toRotation, p);
        else if (r.rotateMode == RotateMode::FastBeyond360)
            q = EulerToQuaternion(Vector3(r.from + (r.to - r.from) * p));
        else
            q = r.fromRotation * EulerToQuaternion(Vector3(r.to) * p);
        r.transform->SetLocalRotation(glm::normalize(q));
        return;
    }

    Vector4 v = r.from + (r.to - r.from) * p;
    if (r.snapping)
        v = glm::round(v);
    Transform* t = r.transform;
    switch (r.kind)
    {
        case ValueKind::Position:
            t->SetPosition(Vector3(v));
            break;
        case ValueKind::LocalPosition:
            t->SetLocalPosition(Vector3(v));
            break;
        case ValueKind::LocalAxis:
        {
            Vector3 local = t->LocalPosition();
            local[r.axis] = v.x;
            t->SetLocalPosition(local);
            break;
        }
        case ValueKind::Scale:
            t->SetLocalScale(Vector3(v));
            break;
        default:
            if (r.set)
                r.set(v);
            break;
    }
}

void TweenSystem::ApplyFinal(Record& r)
{
    if (r.kind == ValueKind::Punch || r.kind == ValueKind::Shake)
    {
        WriteVibration(r, Vector3(0.0f));
        return;
    }
    // An even number of yoyo loops ends back at the start; an endless tween completes at its end value.
    const bool backAtStart = r.loopType == LoopType::Yoyo && r.loops > 0 && r.loops % 2 == 0;
    ApplyProgress(r, backAtStart ? 0.0f : 1.0f);
}

void TweenSystem::Finish(std::uint32_t index, bool complete, bool writeFinal)
{
    Record& r = m_records[index];
    if (!r.alive)
        return;
    std::function<void()> callback;
    if (complete && TargetAlive(r))
    {
        if (!r.started)
            StartUp(r);
        if (writeFinal)
            ApplyFinal(r);
        callback = std::move(r.onComplete);
    }
    Release(index);
    if (callback)
        Invoke(callback);
}

void TweenSystem::Invoke(std::function<void()>& callback)
{
    if (!callback)
        return;
    // A failing callback is logged; the other tweens of the frame still run.
    try
    {
        callback();
    }
    catch (const std::exception& e)
    {
        Log::Exception(e);
    }
}

int TweenSystem::Kill(const void* target, bool complete)
{
    if (!target)
        return 0;
    int killed = 0;
    for (std::vector<std::uint32_t>* list : {&m_active, &m_pending})
    {
        // Sizes are read once: tweens that completion callbacks start are not this kill's business.
        const size_t count = list->size();
        for (size_t i = 0; i < count; ++i)
        {
            const std::uint32_t index = (*list)[i];
            const Record& r = m_records[index];
            if (r.alive && r.target == target)
            {
                Finish(index, complete);
                ++killed;
            }
        }
    }
    return killed;
}

int TweenSystem::KillAll(bool complete)
{
    int killed = 0;
    for (std::vector<std::uint32_t>* list : {&m_active, &m_pending})
    {
        const size_t count = list->size();
        for (size_t i = 0; i < count; ++i)
        {
            const std::uint32_t index = (*list)[i];
            if (m_records[index].alive)
            {
                Finish(index, complete);
                ++killed;
            }
        }
    }
    return killed;
}

bool TweenSystem::IsTweening(const void* target) const
{
    for (const std::vector<std::uint32_t>* list : {&m_active, &m_pending})
        for (std::uint32_t index : *list)
        {
            const Record& r = m_records[index];
            if (r.alive && r.target == target && TargetAlive(r))
                return true;
        }
    return false;
}

}  // namespace Snow
