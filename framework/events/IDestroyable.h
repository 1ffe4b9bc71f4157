#pragma once

namespace Quarn
{

/// Something that holds subscriptions, children or tasks and can release them before it is dropped.
class IDestroyable
{
public:
    virtual ~IDestroyable() = default;
    virtual void Destroy() = 0;
};

namespace Utils
{
/// Calls `Destroy()` on `obj` when it is not null.
struct Destroyable
{
    static void Destroy(IDestroyable* obj)
    {
        if (obj)
            obj->Destroy();
    }
};
}  // namespace Utils

}  // namespace Quarn
