/*
 * Holds plain pointers to canvases and sorts them lazily. Registering marks the order dirty, and
 * the next Canvases call sorts once and clears the mark. The returned reference is the live list,
 * so registering or unregistering while walking it disturbs the walk.
 */
#include "engine/ui/UISystem.h"

#include "engine/ui/Canvas.h"

#include <algorithm>

namespace Snow
{

const std::vector<Canvas*>& UISystem::Canvases()
{
    if (m_orderDirty)
    {
        // Insertion sort: stable, allocation-free, and the list is short and nearly sorted.
        for (size_t i = 1; i < m_canvases.size(); ++i)
        {
            Canvas* c = m_canvases[i];
            size_t j = i;
            // Strictly greater, so equal canvases never pass each other and keep their
            // registration order.
            while (j > 0 && m_canvases[j - 1]->SortingOrder() > c->SortingOrder())
            {
                m_canvases[j] = m_canvases[j - 1];
                --j;
            }
            m_canvases[j] = c;
        }
        m_orderDirty = false;
    }
    return m_canvases;
}

void UISystem::Register(Canvas* canvas)
{
    if (std::find(m_canvases.begin(), m_canvases.end(), canvas) != m_canvases.end())
        return;
    m_canvases.push_back(canvas);
    m_orderDirty = true;
}

void UISystem::Unregister(Canvas* canvas)
{
    // Removal keeps the order of the rest, so no new sort is needed.
    m_canvases.erase(std::remove(m_canvases.begin(), m_canvases.end(), canvas), m_canvases.end());
}

}  // namespace Snow
