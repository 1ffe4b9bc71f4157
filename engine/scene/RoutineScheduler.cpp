#include "engine/scene/RoutineScheduler.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/Component.h"

#include <exception>

namespace Snow
{

RoutineScheduler::~RoutineScheduler() { Clear(); }

void RoutineScheduler::Clear()
{
    for (auto& r : m_routines)
        if (r.handle)
            r.handle.destroy();
    m_routines.clear();
}

void RoutineScheduler::Start(Component& owner, Routine routine)
{
    Routine::Handle h = routine.Release();
    if (!h)
        return;
    Entry e{h, &owner, owner.GetLifetime().Watch(), Time::FrameCount()};
    if (Resume(e))
        m_routines.push_back(e);
}

void RoutineScheduler::Stop(const Component& owner)
{
    for (auto& r : m_routines)
    {
        if (r.handle && r.owner == &owner)
        {
            r.handle.destroy();
            r.handle = {};
        }
    }
}

// Runs the routine up to its next wait; false when it finished (and was freed).
bool RoutineScheduler::Resume(Entry& e)
{
    bool alive = true;
    try
    {
        e.handle.resume();
    }
    catch (const std::exception& ex)
    {
        Log::Exception(ex);
        alive = false;
    }
    if (!alive || e.handle.done())
    {
        e.handle.destroy();
        e.handle = {};
        return false;
    }
    e.waitFrame = Time::FrameCount();
    return true;
}

void RoutineScheduler::RunFrame(float dt)
{
    const size_t n = m_routines.size();
    for (size_t i = 0; i < n; ++i)
    {
        Entry& e = m_routines[i];
        if (!e.handle)
            continue;
        if (e.ownerLife.expired() || !e.owner->IsActiveAndEnabled())
        {
            e.handle.destroy();
            e.handle = {};
            continue;
        }
        auto& p = e.handle.promise();
        // A wait begun in this frame counts from the next one.
        if (e.waitFrame == Time::FrameCount())
            continue;
        bool due = false;
        if (p.wait == Routine::WaitKind::NextFrame || p.wait == Routine::WaitKind::None)
            due = true;
        else if (p.wait == Routine::WaitKind::Seconds)
        {
            p.remaining -= dt;
            // Frame times summed in float fall a hair short of round numbers.
            due = p.remaining <= 1e-4f;
        }
        if (due)
        {
            Entry copy = e;
            if (!Resume(copy))
                copy.handle = {};
            m_routines[i] = copy;
        }
    }
    std::erase_if(m_routines, [](const Entry& r) { return !r.handle; });
}

void RoutineScheduler::RunEndOfFrame()
{
    const size_t n = m_routines.size();
    for (size_t i = 0; i < n; ++i)
    {
        Entry& e = m_routines[i];
        if (!e.handle || e.handle.promise().wait != Routine::WaitKind::EndOfFrame)
            continue;
        if (e.ownerLife.expired() || !e.owner->IsActiveAndEnabled())
        {
            e.handle.destroy();
            e.handle = {};
            continue;
        }
        Entry copy = e;
        if (!Resume(copy))
            copy.handle = {};
        // End-of-frame waits resumed now must not also count as done for the next frame's step.
        copy.waitFrame = Time::FrameCount() - 1;
        m_routines[i] = copy;
    }
    std::erase_if(m_routines, [](const Entry& r) { return !r.handle; });
}

}  // namespace Snow
