#include "app/BrowserLoop.h"

#include "app/GameSession.h"

#include <emscripten.h>

namespace
{
GameSession* g_session = nullptr;

void TellPage(int status)
{
    EM_ASM({ if (Module.onGameEnd) Module.onGameEnd($0); }, status);
}

void Frame()
{
    if (g_session->Step())
        return;
    const int status = g_session->End();
    emscripten_cancel_main_loop();
    delete g_session;
    g_session = nullptr;
    TellPage(status);
}
}  // namespace

bool BrowserLoop::InBrowser()
{
    return EM_ASM_INT({ return typeof window !== 'undefined' && typeof document !== 'undefined'; }) != 0;
}

void BrowserLoop::Start(std::unique_ptr<GameSession> session)
{
    if (!session->Begin())
    {
        TellPage(2);
        return;
    }
    g_session = session.release();
    // Frames at the display's own rate (requestAnimationFrame). The call does not return: main is left
    // for the page, and the runtime stays up for the frames to come.
    emscripten_set_main_loop(Frame, 0, 1);
}
