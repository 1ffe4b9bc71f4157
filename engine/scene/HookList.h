#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Snow
{

class Component;

/// The components that take one per-frame hook (tick, late tick or physics tick), live and started, in
/// creation order: a frame calls only those, however many others the scene holds. Membership changes while
/// a pass runs are safe: the pass goes on after the component it called last, calls those that joined
/// ahead of it, and leaves out components created after the pass began.
class HookList
{
public:
    void Add(Component* c);
    void Remove(Component* c);
    void Clear() { m_items.clear(); }
    std::size_t Size() const { return m_items.size(); }

    /// Calls `call(c)` for each member made before `orderLimit`, in creation order.
    template <typename F>
    void Dispatch(std::uint64_t orderLimit, F&& call)
    {
        std::size_t i = 0;
        while (i < m_items.size())
        {
            Component* c = m_items[i];
            const std::uint64_t order = OrderOf(c);
            if (order >= orderLimit)
                break;
            const std::uint32_t changes = m_changes;
            call(c);
            i = changes == m_changes ? i + 1 : After(order);
        }
    }

private:
    static std::uint64_t OrderOf(const Component* c);
    // Index of the first member made after `order`.
    std::size_t After(std::uint64_t order) const;

    std::vector<Component*> m_items;
    std::uint32_t m_changes = 0;
};

}  // namespace Snow
