#include "engine/ui/UILayers.h"

#include "engine/scene/Resources.h"

namespace Snow
{

int UILayers::Show()
{
    const int layer = Layers::NameToLayer(kShowName);
    return layer >= 0 ? layer : 5;
}

int UILayers::Hide()
{
    int layer = Layers::NameToLayer(kHideName);
    if (layer >= 0)
        return layer;
    // The content normally names the layer; if it forgot, hidden windows must still vanish, so claim a slot
    // from the top, where content tables rarely reach.
    for (int slot = 31; slot > 0; --slot)
    {
        if (Layers::LayerToName(slot).empty())
        {
            Layers::Define(slot, kHideName);
            return slot;
        }
    }
    return 31;
}

}  // namespace Snow
