/*
 * Keeps one process-wide list of drawing callbacks and the two overlay flags. RunDrawers tests
 * neither flag; its caller decides whether to run it.
 */
#include "engine/window/DevGui.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <exception>
#include <vector>

namespace Snow
{

namespace
{
struct Drawer
{
    int id;
    std::function<void()> draw;
};

struct DevGuiState
{
    std::vector<Drawer> drawers;
    // Ids start at 1 and only count up, so removing a drawer does not free its id for another.
    int nextId = 1;
    bool visible = true;
    bool active = false;
};

DevGuiState& State()
{
    // Created on first use, so a drawer can be added even while other static objects are being set
    // up.
    static DevGuiState s;
    return s;
}
}  // namespace

int DevGui::AddDrawer(std::function<void()> draw)
{
    const int id = State().nextId++;
    State().drawers.push_back({id, std::move(draw)});
    return id;
}

void DevGui::RemoveDrawer(int id)
{
    auto& d = State().drawers;
    d.erase(std::remove_if(d.begin(), d.end(), [id](const Drawer& x) { return x.id == id; }), d.end());
}

int DevGui::DrawerCount()
{
    return static_cast<int>(State().drawers.size());
}
bool DevGui::Visible()
{
    return State().visible;
}
void DevGui::SetVisible(bool visible)
{
    State().visible = visible;
}
void DevGui::ToggleVisible()
{
    State().visible = !State().visible;
}
bool DevGui::Active()
{
    return State().active;
}
void DevGui::SetActive(bool active)
{
    State().active = active;
}

void DevGui::RunDrawers()
{
    // A drawer may remove itself; walk a copy of the ids.
    const std::vector<Drawer> drawers = State().drawers;
    // The copy holds the callbacks too, so a drawer that removes itself does not destroy the
    // function it is running in. One removed by an earlier drawer still runs in this pass; one
    // added waits for the next.
    for (const Drawer& d : drawers)
    {
        // Caught per drawer, so one that throws a standard exception is logged and the rest still
        // run.
        try
        {
            if (d.draw)
                d.draw();
        }
        catch (const std::exception& e)
        {
            Log::Exception(e);
        }
    }
}

}  // namespace Snow
