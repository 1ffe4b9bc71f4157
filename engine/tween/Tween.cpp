/*
 * Forwards calls on a handle to the tween record that its TweenSystem finds for it. The handle
 * holds no settings itself, so its copies address the same record. Each access first asks System()
 * whether the system still lives, then Resolve() for the record of this index and generation. If
 * either gives null, setters change nothing and getters answer false or 0; setters return the
 * handle either way, so a chain can go on.
 */
#include "engine/tween/Tween.h"

#include "engine/scene/Ref.h"
#include "engine/tween/TweenSystem.h"

#include <algorithm>

namespace Snow
{

TweenSystem* Tween::System() const
{
    // The weak token is tested before the raw pointer is handed out, as the pointer alone cannot
    // tell that its system is gone.
    return m_system && !m_systemLife.expired() ? m_system : nullptr;
}

bool Tween::IsActive() const
{
    TweenSystem* s = System();
    return s && s->Resolve(m_index, m_generation) != nullptr;
}

Tween& Tween::SetEase(Ease ease)
{
    if (TweenSystem* s = System())
        if (auto* r = s->Resolve(m_index, m_generation))
            r->ease = ease;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type)
{
    if (TweenSystem* s = System())
        if (auto* r = s->Resolve(m_index, m_generation))
        {
            // A negative count such as -5 is stored as -1 (endless), and 0 becomes 1.
            r->loops = loops < 0 ? -1 : std::max(loops, 1);
            r->loopType = type;
        }
    return *this;
}

Tween& Tween::SetDelay(float seconds)
{
    if (TweenSystem* s = System())
        if (auto* r = s->Resolve(m_index, m_generation))
            r->delay = seconds > 0.0f ? seconds : 0.0f;
    return *this;
}

Tween& Tween::SetRelative(bool relative)
{
    // Ignored once the tween has started, unlike the other settings here.
    if (TweenSystem* s = System())
        if (auto* r = s->Resolve(m_index, m_generation))
            if (!r->started)
                r->relative = relative;
    return *this;
}

Tween& Tween::SetSnapping(bool snapping)
{
    if (TweenSystem* s = System())
        if (auto* r = s->Resolve(m_index, m_generation))
            r->snapping = snapping;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback)
{
    if (TweenSystem* s = System())
        if (auto* r = s->Resolve(m_index, m_generation))
            r->onComplete = std::move(callback);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback)
{
    if (TweenSystem* s = System())
        if (auto* r = s->Resolve(m_index, m_generation))
            r->onUpdate = std::move(callback);
    return *this;
}

Tween& Tween::SetTarget(const void* target)
{
    if (TweenSystem* s = System())
        if (auto* r = s->Resolve(m_index, m_generation))
            r->target = target;
    return *this;
}

Tween& Tween::SetLink(const Lifetime& life)
{
    if (TweenSystem* s = System())
        if (auto* r = s->Resolve(m_index, m_generation))
        {
            r->linked = true;
            r->link = life.Watch();
        }
    return *this;
}

void Tween::Kill(bool complete)
{
    // Finish() gets only the index, so the generation has to be matched first; otherwise a stale
    // handle could end another tween.
    if (TweenSystem* s = System())
        if (s->Resolve(m_index, m_generation))
            s->Finish(m_index, complete);
}

float Tween::Duration() const
{
    if (TweenSystem* s = System())
        if (auto* r = s->Resolve(m_index, m_generation))
            return r->duration;
    return 0.0f;
}

float Tween::Elapsed() const
{
    if (TweenSystem* s = System())
        if (auto* r = s->Resolve(m_index, m_generation))
            return r->elapsed;
    return 0.0f;
}

}  // namespace Snow
