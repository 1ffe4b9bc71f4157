#include "engine/window/SdlPlatform.h"

#include "engine/core/Log.h"
#include "engine/platform/Input.h"
#include "engine/platform/PortraitFrame.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Scene.h"
#include "engine/window/DevGui.h"

#include <SDL.h>
#include "engine/render/GlApi.h"
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>
#include <imgui_internal.h>

#include <algorithm>
#include <utility>

namespace Snow
{

struct SdlPlatform::Impl
{
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    SDL_FingerID finger = 0;
    bool fingerDown = false;
    bool imgui = false;
    bool shownPending = false;
    // The first game controller plugged in steers; others wait until it goes.
    SDL_GameController* pad = nullptr;
    SDL_JoystickID padId = -1;
};

namespace
{
KeyCode MapKey(SDL_Scancode s)
{
    switch (s)
    {
        case SDL_SCANCODE_SPACE:
            return KeyCode::Space;
        case SDL_SCANCODE_ESCAPE:
            return KeyCode::Escape;
        case SDL_SCANCODE_RETURN:
            return KeyCode::Return;
        case SDL_SCANCODE_LEFT:
            return KeyCode::LeftArrow;
        case SDL_SCANCODE_RIGHT:
            return KeyCode::RightArrow;
        case SDL_SCANCODE_UP:
            return KeyCode::UpArrow;
        case SDL_SCANCODE_DOWN:
            return KeyCode::DownArrow;
        case SDL_SCANCODE_A:
            return KeyCode::A;
        case SDL_SCANCODE_D:
            return KeyCode::D;
        case SDL_SCANCODE_W:
            return KeyCode::W;
        case SDL_SCANCODE_S:
            return KeyCode::S;
        case SDL_SCANCODE_F1:
            return KeyCode::F1;
        case SDL_SCANCODE_F2:
            return KeyCode::F2;
        case SDL_SCANCODE_BACKSPACE:
            return KeyCode::Backspace;
        case SDL_SCANCODE_M:
            return KeyCode::M;
        case SDL_SCANCODE_R:
            return KeyCode::R;
        case SDL_SCANCODE_P:
            return KeyCode::P;
        default:
            return KeyCode::None;
    }
}

// The pad's cross steers and moves through menus as the arrow keys do.
KeyCode MapPadButton(Uint8 b)
{
    switch (b)
    {
        case SDL_CONTROLLER_BUTTON_A:
            return KeyCode::PadA;
        case SDL_CONTROLLER_BUTTON_B:
            return KeyCode::PadB;
        case SDL_CONTROLLER_BUTTON_START:
            return KeyCode::PadStart;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return KeyCode::LeftArrow;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return KeyCode::RightArrow;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return KeyCode::UpArrow;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return KeyCode::DownArrow;
        default:
            return KeyCode::None;
    }
}

int MapButton(Uint8 b)
{
    switch (b)
    {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}
// Whether a press at a window point (pixels from the top-left) belongs to the overlay. The overlay's own
// capture flag is as of its last frame, when the pointer may still have been over a panel: a tap, or a
// quick move and click, would then be swallowed by a panel it never touched. So the press asks which
// overlay window lies under it now; an open popup takes every press, as the overlay expects.
bool OverlayTakesPress(int x, int y)
{
    const ImGuiContext* g = ImGui::GetCurrentContext();
    if (!g)
        return false;
    if (g->OpenPopupStack.Size > 0)
        return true;
    const ImVec2 p(static_cast<float>(x), static_cast<float>(y));
    for (const ImGuiWindow* w : g->Windows)
        if (w->WasActive && !w->Hidden && w->Rect().Contains(p))
            return true;
    return false;
}

}  // namespace

std::unique_ptr<SdlPlatform> SdlPlatform::Create(const Options& options)
{
    // Video starts once per process and stays up: closing and reopening the X connection for every window
    // (tests open many) sometimes finds the display briefly unavailable.
    static bool videoStarted = false;
    if (!videoStarted)
    {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0)
        {
            Log::Error("Window: SDL could not start: {0}", SDL_GetError());
            return nullptr;
        }
        videoStarted = true;
        // Without controller support the game still plays by mouse, touch and keys.
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
            Log::Warning("Window: no game controllers: {0}", SDL_GetError());
    }
#ifdef __EMSCRIPTEN__
    // A browser offers WebGL2, an OpenGL ES 3.0 context; it refuses a core-profile request.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The scene is drawn off-screen with its own depth buffer; the window needs colour only.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);

    const int w = std::clamp(options.width, 64, 8192);
    const int h = std::clamp(options.height, 64, 8192);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    SDL_Window* window =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window)
    {
        Log::Error("Window: cannot open a {0} x {1} window: {2}", w, h, SDL_GetError());
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context)
    {
        Log::Error("Window: no OpenGL 3.3 core context: {0}", SDL_GetError());
        SDL_DestroyWindow(window);
        return nullptr;
    }
    SDL_GL_MakeCurrent(window, context);
    bool vsync = false;
    if (options.vsync && SDL_GL_SetSwapInterval(1) != 0)
        Log::Warning("Window: vsync is not available: {0}", SDL_GetError());
    else
        vsync = options.vsync;
    if (!options.vsync)
        SDL_GL_SetSwapInterval(0);
    // The cap is always there, since a software GL reports vsync and then does not wait; with a vsync that
    // works, a display faster than the cap keeps its rate.
    int cap = options.maxFps;
    SDL_DisplayMode mode{};
    if (cap > 0 && vsync && !options.fpsGiven && SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window), &mode) == 0)
        cap = std::max(cap, mode.refresh_rate);

    std::unique_ptr<SdlPlatform> p(new SdlPlatform());
    p->m_impl = std::make_unique<Impl>();
    p->m_impl->window = window;
    p->m_impl->context = context;
    p->m_limiter.SetFps(cap);
    p->SetIcon(options.icon);

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;
    ImGui::StyleColorsDark();
#ifdef __EMSCRIPTEN__
    constexpr const char* kOverlayGlsl = "#version 300 es";
#else
    constexpr const char* kOverlayGlsl = "#version 330";
#endif
    if (ImGui_ImplSDL2_InitForOpenGL(window, context) && ImGui_ImplOpenGL3_Init(kOverlayGlsl))
    {
        p->m_impl->imgui = true;
        DevGui::SetActive(true);
    }
    else
    {
        Log::Warning("Window: the developer overlay could not start");
    }

    // SDL starts with text input on; typing is only wanted while a text field has focus.
    SDL_StopTextInput();
    Input::Reset();
    Input::SetRawFocus(true);
    p->RefreshSize();
    Screen::ClearSafeArea();
    RenderSystem::SetDefaultBackend(RenderBackendKind::OpenGL);
    return p;
}

SdlPlatform::~SdlPlatform()
{
    RenderSystem::SetDefaultBackend(RenderBackendKind::Null);
    if (!m_impl)
        return;
    if (m_impl->imgui)
    {
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
        DevGui::SetActive(false);
    }
    if (ImGui::GetCurrentContext())
        ImGui::DestroyContext();
    if (m_impl->pad)
        SDL_GameControllerClose(m_impl->pad);
    SDL_GL_DeleteContext(m_impl->context);
    SDL_DestroyWindow(m_impl->window);
    // Events of the closed window must not reach the next one.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

void SdlPlatform::RefreshSize()
{
    int dw = 0;
    int dh = 0;
    SDL_GL_GetDrawableSize(m_impl->window, &dw, &dh);
    m_drawableWidth = std::max(dw, 1);
    m_drawableHeight = std::max(dh, 1);
    m_frame = PortraitFrame::Fit(m_drawableWidth, m_drawableHeight);
    Screen::SetFramed(m_drawableWidth, m_drawableHeight, m_frame);
    Screen::SetOrientation(m_drawableHeight >= m_drawableWidth ? ScreenOrientation::Portrait
                                                               : ScreenOrientation::LandscapeLeft);
}

void SdlPlatform::PollEvents()
{
    // A window always shows its scene, also one with only a canvas and no camera yet (the logo screen):
    // the render system is made here rather than left to the first camera.
    if (Scene* scene = Scene::CurrentOrNull())
        scene->GetSystem<RenderSystem>();
    if (std::exchange(m_impl->shownPending, false))
        m_focus = true;

    SyncTextInput();

    int ww = 0;
    int wh = 0;
    SDL_GetWindowSize(m_impl->window, &ww, &wh);
    // Mouse events come in window coordinates; the game works in the pixels of its frame, from the
    // frame's bottom-left corner. A pointer over the bars beside the frame lies outside the screen.
    auto toPixels = [&](int x, int y)
    {
        const float sx = ww > 0 ? static_cast<float>(m_drawableWidth) / static_cast<float>(ww) : 1.0f;
        const float sy = wh > 0 ? static_cast<float>(m_drawableHeight) / static_cast<float>(wh) : 1.0f;
        return PortraitFrame::ToFrame(m_frame,
                                      Vector2(static_cast<float>(x) * sx,
                                              static_cast<float>(m_drawableHeight) - static_cast<float>(y) * sy));
    };
    auto fingerToPixels = [&](float x, float y)
    {
        return PortraitFrame::ToFrame(m_frame, Vector2(x * static_cast<float>(m_drawableWidth),
                                                       (1.0f - y) * static_cast<float>(m_drawableHeight)));
    };
    // A press on a bar is no press on the game; a drag that began on the game may run over a bar and
    // keeps steering there, and its release always counts.
    auto onScreen = [&](const Vector2& p)
    { return p.x >= 0.0f && p.y >= 0.0f && p.x < m_frame.width && p.y < m_frame.height; };
    const bool overlayUp = m_impl->imgui && DevGui::Visible() && DevGui::DrawerCount() > 0;

    SDL_Event e;
    while (SDL_PollEvent(&e))
    {
        if (m_impl->imgui)
            ImGui_ImplSDL2_ProcessEvent(&e);
        switch (e.type)
        {
            case SDL_QUIT:
                m_quit = true;
                break;
            case SDL_WINDOWEVENT:
                // A window closed just before ours opened can still have its focus-lost in the queue; it
                // must not pause a game that has the focus.
                if (e.window.windowID != 0 && e.window.windowID != SDL_GetWindowID(m_impl->window))
                    break;
                switch (e.window.event)
                {
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                    case SDL_WINDOWEVENT_MINIMIZED:
#ifdef __EMSCRIPTEN__
                    // A page in a hidden tab is a window in the background: the game pauses.
                    case SDL_WINDOWEVENT_HIDDEN:
#endif
                        m_focus = false;
                        m_impl->fingerDown = false;
                        Input::Reset();
                        Input::SetRawFocus(false);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                    case SDL_WINDOWEVENT_RESTORED:
                        m_focus = true;
                        Input::SetRawFocus(true);
                        break;
#ifdef __EMSCRIPTEN__
                    case SDL_WINDOWEVENT_SHOWN:
                        // A hidden page gets no frames, so its hiding and showing arrive in one poll; the
                        // game still sees one frame out of focus, as it would have while hidden.
                        m_impl->shownPending = true;
                        break;
#endif
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESIZED:
                        RefreshSize();
                        SDL_GetWindowSize(m_impl->window, &ww, &wh);
                        break;
                    default:
                        break;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
            {
                // Touches are handled as fingers below; SDL's mouse copies of them would press twice.
                if (e.button.which == SDL_TOUCH_MOUSEID)
                    break;
                const int b = MapButton(e.button.button);
                const bool down = e.type == SDL_MOUSEBUTTONDOWN;
                const Vector2 at = toPixels(e.button.x, e.button.y);
                const bool toOverlay = overlayUp && OverlayTakesPress(e.button.x, e.button.y);
                if (b < 0 || (down && (toOverlay || !onScreen(at))))
                    break;
                Input::SetRawPointer(at);
                Input::SetRawButton(b, down);
                break;
            }
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID)
                    Input::SetRawPointer(toPixels(e.motion.x, e.motion.y));
                break;
            case SDL_FINGERDOWN:
            {
                const Vector2 at = fingerToPixels(e.tfinger.x, e.tfinger.y);
                if (!m_impl->fingerDown && onScreen(at))
                {
                    m_impl->fingerDown = true;
                    m_impl->finger = e.tfinger.fingerId;
                    Input::SetRawPointer(at);
                    Input::SetRawButton(0, true);
                }
                break;
            }
            case SDL_FINGERMOTION:
                if (m_impl->fingerDown && e.tfinger.fingerId == m_impl->finger)
                    Input::SetRawPointer(fingerToPixels(e.tfinger.x, e.tfinger.y));
                break;
            case SDL_FINGERUP:
                if (m_impl->fingerDown && e.tfinger.fingerId == m_impl->finger)
                {
                    m_impl->fingerDown = false;
                    Input::SetRawPointer(fingerToPixels(e.tfinger.x, e.tfinger.y));
                    Input::SetRawButton(0, false);
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
            {
                // Editing keys reach a text field in the typed text, where they keep their order among
                // the characters; held Backspace repeats as the desktop repeats it.
                if (e.type == SDL_KEYDOWN && SDL_IsTextInputActive())
                {
                    const SDL_Scancode code = e.key.keysym.scancode;
                    if (code == SDL_SCANCODE_BACKSPACE)
                        Input::AddRawText("\b");
                    else if ((code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER) && !e.key.repeat)
                        Input::AddRawText("\n");
                }
                // Ctrl+Q quits as the window's close button does, also from a text field.
                if (e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_Q &&
                    (e.key.keysym.mod & KMOD_CTRL) != 0)
                {
                    m_quit = true;
                    break;
                }
                const KeyCode k = MapKey(e.key.keysym.scancode);
                if (k == KeyCode::None)
                    break;
                Input::SetRawKey(k, e.type == SDL_KEYDOWN);
                break;
            }
            case SDL_CONTROLLERDEVICEADDED:
                if (!m_impl->pad)
                {
                    m_impl->pad = SDL_GameControllerOpen(e.cdevice.which);
                    if (m_impl->pad)
                        m_impl->padId = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(m_impl->pad));
                }
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                if (m_impl->pad && e.cdevice.which == m_impl->padId)
                {
                    SDL_GameControllerClose(m_impl->pad);
                    m_impl->pad = nullptr;
                    m_impl->padId = -1;
                    // A pad pulled out mid-turn must not leave the crowd turning.
                    Input::SetRawStick(0.0f);
                    for (KeyCode k : {KeyCode::PadA, KeyCode::PadB, KeyCode::PadStart, KeyCode::LeftArrow,
                                      KeyCode::RightArrow, KeyCode::UpArrow, KeyCode::DownArrow})
                        Input::SetRawKey(k, false);
                }
                break;
            case SDL_CONTROLLERAXISMOTION:
                if (e.caxis.which == m_impl->padId && e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
                    Input::SetRawStick(static_cast<float>(e.caxis.value) / 32767.0f);
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                if (e.cbutton.which == m_impl->padId)
                    if (const KeyCode k = MapPadButton(e.cbutton.button); k != KeyCode::None)
                        Input::SetRawKey(k, e.type == SDL_CONTROLLERBUTTONDOWN);
                break;
            case SDL_TEXTINPUT:
                Input::AddRawText(e.text.text);
                break;
            default:
                break;
        }
    }
}

void SdlPlatform::SetIcon(const Options::Icon& icon)
{
    const int n = icon.size;
    if (n <= 0 || icon.rgba.size() != static_cast<size_t>(n) * static_cast<size_t>(n) * 4)
        return;
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(icon.rgba.data()), n, n, 32, n * 4,
                                           SDL_PIXELFORMAT_RGBA32);
    if (!surface)
    {
        Log::Warning("Window: the icon could not be set: {0}", SDL_GetError());
        return;
    }
    // SDL copies the pixels, so the surface goes at once.
    SDL_SetWindowIcon(m_impl->window, surface);
    SDL_FreeSurface(surface);
}

void SdlPlatform::SyncTextInput()
{
    const bool wanted = Input::TextInputWanted();
    if (wanted == static_cast<bool>(SDL_IsTextInputActive()))
        return;
    if (wanted)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

void SdlPlatform::Present()
{
    if (m_impl->imgui && DevGui::Visible() && DevGui::DrawerCount() > 0)
    {
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplSDL2_NewFrame();
        ImGui::NewFrame();
        DevGui::RunDrawers();
        ImGui::Render();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, m_drawableWidth, m_drawableHeight);
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    }
    SDL_GL_SwapWindow(m_impl->window);
    m_limiter.Wait(NowSeconds());
}

double SdlPlatform::NowSeconds() const
{
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

}  // namespace Snow
