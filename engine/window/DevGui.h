#pragma once

#include <functional>

namespace Snow
{

/// The hook point for developer tools drawn with Dear ImGui over the game (frame-rate overlay, pattern
/// tool). Drawers run inside an ImGui frame, after the game's own drawing, only while a window is open
/// and the overlay is shown; F1 shows and hides it. Headless runs never call them.
///
///     int id = DevGui::AddDrawer([] { ImGui::Begin("Stats"); ImGui::Text("%d", n); ImGui::End(); });
class DevGui
{
public:
    /// Registers a drawer; returns an id for `RemoveDrawer`.
    static int AddDrawer(std::function<void()> draw);
    static void RemoveDrawer(int id);
    static int DrawerCount();

    /// Whether the overlay is shown (true by default).
    static bool Visible();
    static void SetVisible(bool visible);
    static void ToggleVisible();
    /// Whether an ImGui context exists, i.e. a window is open.
    static bool Active();

    /// Platform only: runs every drawer inside the current ImGui frame.
    static void RunDrawers();
    static void SetActive(bool active);
};

}  // namespace Snow
