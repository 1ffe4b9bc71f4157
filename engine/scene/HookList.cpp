#include "engine/scene/HookList.h"

#include "engine/scene/Component.h"

#include <algorithm>

namespace Snow
{

std::size_t HookList::After(std::uint64_t order) const
{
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

void HookList::Add(Component* c)
{
    const std::uint64_t order = c->m_order;
    const std::size_t at = NotBefore(order);
    ++m_changes;
    if (at < m_items.size() && m_items[at].order == order)
    {
        // Its own gap (a pooled component coming back), or already here.
        if (!m_items[at].component)
        {
            m_items[at].component = c;
            --m_gaps;
        }
        return;
    }
    // A gap on either side can take it without breaking the order.
    if (at > 0 && !m_items[at - 1].component)
    {
        m_items[at - 1] = {order, c};
        --m_gaps;
        return;
    }
    if (at < m_items.size() && !m_items[at].component)
    {
        m_items[at] = {order, c};
        --m_gaps;
        return;
    }
    m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(at), Entry{order, c});
}

void HookList::Remove(Component* c)
{
    const std::size_t at = NotBefore(c->m_order);
    if (at == m_items.size() || m_items[at].component != c)
        return;
    m_items[at].component = nullptr;
    ++m_gaps;
    ++m_changes;
}

void HookList::Clear()
{
    m_items.clear();
    m_gaps = 0;
    ++m_changes;
}

void HookList::Squeeze()
{
    std::erase_if(m_items, [](const Entry& e) { return !e.component; });
    m_gaps = 0;
    ++m_changes;
}

}  // namespace Snow
