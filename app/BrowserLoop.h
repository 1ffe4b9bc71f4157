#pragma once

#include <memory>

class GameSession;

/// The game in a browser page, where the page owns the loop: frames run from the browser's frame callback
/// (`emscripten_set_main_loop`), one `GameSession::Step` each, so the page stays responsive and C++
/// exceptions work as they do natively. Only the web build has this.
namespace BrowserLoop
{
/// Whether the program runs in a page (true) or under node (false, where runs are headless and plain).
bool InBrowser();
/// Starts `session` on the browser's frame callback and leaves main for good (the browser's frames carry
/// on); when the run ends its exit status goes to the page's `Module.onGameEnd(status)`.
void Start(std::unique_ptr<GameSession> session);
}  // namespace BrowserLoop
