#include "engine/scene/HookList.h"

#include "engine/scene/Component.h"

#include <algorithm>

namespace Snow
{

std::uint64_t HookList::OrderOf(const Component* c) { return c->m_order; }

std::size_t HookList::After(std::uint64_t order) const
{
    const auto it = std::upper_bound(m_items.begin(), m_items.end(), order,
                                     [](std::uint64_t o, const Component* c) { return o < c->m_order; });
    return static_cast<std::size_t>(it - m_items.begin());
}

void HookList::Add(Component* c)
{
    // Most joins are the newest component or a pooled one coming back; both searches are short.
    const auto it = std::lower_bound(m_items.begin(), m_items.end(), c->m_order,
                                     [](const Component* x, std::uint64_t o) { return x->m_order < o; });
    if (it != m_items.end() && *it == c)
        return;
    m_items.insert(it, c);
    ++m_changes;
}

void HookList::Remove(Component* c)
{
    const auto it = std::lower_bound(m_items.begin(), m_items.end(), c->m_order,
                                     [](const Component* x, std::uint64_t o) { return x->m_order < o; });
    if (it == m_items.end() || *it != c)
        return;
    m_items.erase(it);
    ++m_changes;
}

}  // namespace Snow
