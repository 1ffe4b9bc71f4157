#pragma once

#include "engine/scene/Routine.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Snow
{

class Component;

/// The scene's resumable routines: each belongs to the component that started it, runs at once up to its
/// first wait, then resumes when the wait is over (the next frame, some scaled seconds, or the end of the
/// frame). A routine ends when it returns, throws (logged), or its owner is destroyed or stops being live.
class RoutineScheduler
{
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    void Start(Component& owner, Routine routine);
    /// Ends every routine `owner` started.
    void Stop(const Component& owner);
    /// The frame's step: routines waiting for the next frame or for seconds now over. [Units: scaled s]
    void RunFrame(float dt);
    /// Routines waiting for the end of the frame.
    void RunEndOfFrame();
    /// Ends every routine.
    void Clear();

private:
    struct Entry
    {
        Routine::Handle handle;
        Component* owner;
        std::weak_ptr<char> ownerLife;
        std::int64_t waitFrame;
    };

    // Runs the routine up to its next wait; false when it finished (and was freed).
    bool Resume(Entry& e);

    std::vector<Entry> m_routines;
};

}  // namespace Snow
