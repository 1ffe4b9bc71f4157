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
///
/// A leaving component leaves a gap that keeps its place in the order, so pooled objects that come and go
/// every frame cost a search, not a shift of the whole list; gaps are squeezed out between passes once
/// they are many. A component that joins between two others with no gap beside it waits aside and is
/// merged in with the others waiting before the list is next walked: a pool that grows by thousands of
/// objects in one frame shifts the list once, not once for each.
class HookList
{
public:
    /// `slot` tells this list from the scene's others in each component's note of where it sits in each.
    /// [Limits: 0 <= slot < 3]
    explicit HookList(int slot) : m_slot(slot) {}
    void Add(Component* c);
    void Remove(Component* c);
    void Clear();
    std::size_t Size() const { return m_items.size() - m_gaps + m_waiting.size() - m_waitingGone; }

    /// Calls `call(c)` for each member made before `orderLimit`, in creation order.
    template <typename F>
    void Dispatch(std::uint64_t orderLimit, F&& call)
    {
        MergeWaiting();
        if (m_gaps > 32 && m_gaps * 4 > m_items.size())
            Squeeze();
        std::size_t i = 0;
        while (i < m_items.size())
        {
            const Entry e = m_items[i];
            if (e.order >= orderLimit)
                break;
            if (!e.component)
            {
                ++i;
                continue;
            }
            const std::uint32_t changes = m_changes;
            call(e.component);
            // Joining and leaving keep every listed entry where it is; only a merge moves them.
            i = changes == m_changes || (m_waiting.empty() && i < m_items.size() && m_items[i].order == e.order)
                    ? i + 1
                    : After(e.order);
        }
    }

private:
    struct Entry
    {
        std::uint64_t order;
        Component* component;
    };

    // Index of the first entry made after `order` (the waiting ones merged in first), and of the first
    // listed entry not made before it.
    std::size_t After(std::uint64_t order);
    std::size_t NotBefore(std::uint64_t order) const;
    // NotBefore(c's order), from where c last sat when it still sits there.
    std::size_t Locate(const Component* c) const;
    // Whether c waits to be merged in.
    bool Waiting(const Component* c) const;
    void MergeWaiting();
    void Squeeze();

    // A component's note of its place with this bit set is its place in m_waiting.
    static constexpr std::uint32_t kWaitingSeat = 0x80000000u;
    int m_slot;
    std::vector<Entry> m_items;
    // Joined, not yet merged into m_items; in no particular order. One that left again before the merge
    // leaves a null component behind (counted in m_waitingGone), found through its note of where it sits.
    std::vector<Entry> m_waiting;
    std::size_t m_waitingGone = 0;
    std::vector<Entry> m_mergeScratch;
    std::size_t m_gaps = 0;
    std::uint32_t m_changes = 0;
};

}  // namespace Snow
