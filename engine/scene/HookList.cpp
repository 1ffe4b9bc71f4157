#include "engine/scene/HookList.h"

#include "engine/scene/Component.h"

#include <algorithm>
#include <iterator>

namespace Snow
{

std::size_t HookList::After(std::uint64_t order)
{
    MergeWaiting();
    const auto it = std::upper_bound(m_items.begin(), m_items.end(), order,
                                     [](std::uint64_t o, const Entry& e) { return o < e.order; });
    return static_cast<std::size_t>(it - m_items.begin());
}

std::size_t HookList::NotBefore(std::uint64_t order) const
{
    const auto it = std::lower_bound(m_items.begin(), m_items.end(), order,
                                     [](const Entry& e, std::uint64_t o) { return e.order < o; });
    return static_cast<std::size_t>(it - m_items.begin());
}

std::size_t HookList::Locate(const Component* c) const
{
    // Components switched on and off every frame (culled poses and sprays, idle trails) find their own
    // place again without a search over tens of thousands of entries.
    const std::uint32_t hint = c->m_hookAt[m_slot];
    if (hint < m_items.size() && m_items[hint].order == c->m_order)
        return hint;
    return NotBefore(c->m_order);
}

bool HookList::Waiting(const Component* c) const
{
    const std::uint32_t seat = c->m_hookAt[m_slot];
    const std::size_t at = seat & ~kWaitingSeat;
    return (seat & kWaitingSeat) && at < m_waiting.size() && m_waiting[at].component == c;
}

void HookList::Add(Component* c)
{
    if (Waiting(c))
        return;
    const std::uint64_t order = c->m_order;
    const std::size_t at = Locate(c);
    ++m_changes;
    const auto seat = [&](std::size_t index) { c->m_hookAt[m_slot] = static_cast<std::uint32_t>(index); };
    if (at < m_items.size() && m_items[at].order == order)
    {
        // Its own gap (a pooled component coming back), or already here.
        if (!m_items[at].component)
        {
            m_items[at].component = c;
            --m_gaps;
        }
        seat(at);
        return;
    }
    // A gap on either side can take it without breaking the order.
    if (at > 0 && !m_items[at - 1].component)
    {
        m_items[at - 1] = {order, c};
        --m_gaps;
        seat(at - 1);
        return;
    }
    if (at < m_items.size() && !m_items[at].component)
    {
        m_items[at] = {order, c};
        --m_gaps;
        seat(at);
        return;
    }
    if (at == m_items.size())
    {
        m_items.push_back(Entry{order, c});
        seat(at);
    }
    else
    {
        // The note says where it waits, for a Remove before the merge.
        c->m_hookAt[m_slot] = kWaitingSeat | static_cast<std::uint32_t>(m_waiting.size());
        m_waiting.push_back(Entry{order, c});
    }
}

void HookList::Remove(Component* c)
{
    if (Waiting(c))
    {
        m_waiting[c->m_hookAt[m_slot] & ~kWaitingSeat].component = nullptr;
        ++m_waitingGone;
        ++m_changes;
        return;
    }
    const std::size_t at = Locate(c);
    if (at < m_items.size() && m_items[at].component == c)
    {
        c->m_hookAt[m_slot] = static_cast<std::uint32_t>(at);
        m_items[at].component = nullptr;
        ++m_gaps;
        ++m_changes;
    }
}

void HookList::Clear()
{
    m_items.clear();
    m_waiting.clear();
    m_waitingGone = 0;
    m_gaps = 0;
    ++m_changes;
}

void HookList::MergeWaiting()
{
    if (m_waiting.empty())
        return;
    std::erase_if(m_waiting, [](const Entry& e) { return !e.component; });
    m_waitingGone = 0;
    const auto byOrder = [](const Entry& a, const Entry& b) { return a.order < b.order; };
    std::sort(m_waiting.begin(), m_waiting.end(), byOrder);
    // A component added twice while waiting is listed once, as it would be had it joined at once.
    m_waiting.erase(std::unique(m_waiting.begin(), m_waiting.end(),
                                [](const Entry& a, const Entry& b) { return a.order == b.order; }),
                    m_waiting.end());
    m_mergeScratch.clear();
    m_mergeScratch.reserve(m_items.size() + m_waiting.size());
    std::merge(m_items.begin(), m_items.end(), m_waiting.begin(), m_waiting.end(), std::back_inserter(m_mergeScratch),
               byOrder);
    m_items.swap(m_mergeScratch);
    m_waiting.clear();
}

void HookList::Squeeze()
{
    std::erase_if(m_items, [](const Entry& e) { return !e.component; });
    m_gaps = 0;
    ++m_changes;
}

}  // namespace Snow
