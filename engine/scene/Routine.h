#pragma once

#include <coroutine>
#include <exception>
#include <utility>

namespace Snow
{

/// Awaitable: resume in the next frame's routine step.
struct WaitForNextFrame
{
};
/// Awaitable: resume once this many scaled seconds have passed. [Units: seconds]
struct WaitForSeconds
{
    float seconds = 0.0f;
};
/// Awaitable: resume at the end of the current frame, after drawing.
struct WaitForEndOfFrame
{
};

/// A resumable routine: a C++20 coroutine that returns `Routine` and awaits the waits above.
/// Start it with `Component::StartRoutine`; the scheduler owns it from then on.
class Routine
{
public:
    enum class WaitKind
    {
        None,
        NextFrame,
        Seconds,
        EndOfFrame,
    };

    struct promise_type
    {
        WaitKind wait = WaitKind::None;
        float remaining = 0.0f;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { throw; }

        std::suspend_always await_transform(WaitForNextFrame)
        {
            wait = WaitKind::NextFrame;
            return {};
        }
        std::suspend_always await_transform(WaitForSeconds w)
        {
            wait = WaitKind::Seconds;
            remaining = w.seconds;
            return {};
        }
        std::suspend_always await_transform(WaitForEndOfFrame)
        {
            wait = WaitKind::EndOfFrame;
            return {};
        }
    };

    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : m_handle(h) {}
    Routine(Routine&& o) noexcept : m_handle(std::exchange(o.m_handle, {})) {}
    Routine& operator=(Routine&& o) noexcept
    {
        if (this != &o)
        {
            Reset();
            m_handle = std::exchange(o.m_handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Done() const { return !m_handle || m_handle.done(); }
    Handle Release() { return std::exchange(m_handle, {}); }

private:
    void Reset()
    {
        if (m_handle)
            m_handle.destroy();
        m_handle = {};
    }
    Handle m_handle;
};

}  // namespace Snow
