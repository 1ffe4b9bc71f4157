#include "game/ui/CanvasHelper.h"

#include "engine/core/Log.h"
#include "engine/core/SessionState.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/SafeAreaFit.h"

#include <algorithm>

namespace
{
bool IsLandscapeOrientation(Snow::ScreenOrientation o)
{
    return o == Snow::ScreenOrientation::LandscapeLeft || o == Snow::ScreenOrientation::LandscapeRight;
}
}  // namespace

Snow::Vector2 CanvasHelper::CurrentResolution()
{
    return {float(Snow::Screen::Width()), float(Snow::Screen::Height())};
}

Snow::Vector2 CanvasHelper::CurrentSafeAreaSize()
{
    const Snow::Rect safe = Snow::Screen::SafeArea();
    return {safe.width, safe.height};
}

void CanvasHelper::OnCreate()
{
    // The canvases of a session, and what they last saw of the screen, are that session's own.
    [[maybe_unused]] static const bool kept = []
    {
        Snow::SessionState::Keep(onOrientationChange);
        Snow::SessionState::Keep(onResolutionChange);
        Snow::SessionState::Keep(s_isLandscape);
        Snow::SessionState::Keep(helpers);
        Snow::SessionState::Keep(screenChangeVarsInitialized);
        Snow::SessionState::Keep(lastOrientation);
        Snow::SessionState::Keep(lastResolution);
        Snow::SessionState::Keep(lastSafeArea);
        Snow::SessionState::Keep(wantedReferenceResolution);
        Snow::SessionState::Keep(wantedCanvasCamera);
        return true;
    }();
    wantedReferenceResolution = {m_resolutionX, m_resolutionY};
    if (std::find(helpers.begin(), helpers.end(), this) == helpers.end())
        helpers.push_back(this);

    Snow::SceneObject& obj = GetSceneObject();
    canvas = obj.GetComponent<Snow::Canvas>();
    scaler = obj.GetComponent<Snow::CanvasScaler>();
    rectTransform = obj.GetComponent<Snow::RectTransform>();
    UpdateReferenceResolution();
    UpdateCanvasCamera();

    Snow::Transform* safeArea = GetTransform().Find("SafeArea");
    safeAreaTransform = safeArea ? safeArea->GetSceneObject().GetComponent<Snow::RectTransform>() : nullptr;

    if (!screenChangeVarsInitialized)
    {
        lastOrientation = Snow::Screen::Orientation();
        lastResolution = CurrentResolution();
        lastSafeArea = CurrentSafeAreaSize();
        screenChangeVarsInitialized = true;
    }
}

void CanvasHelper::OnStart()
{
    ApplySafeArea();
}

void CanvasHelper::OnDestroy()
{
    helpers.erase(std::remove(helpers.begin(), helpers.end(), this), helpers.end());
}

void CanvasHelper::Tick(float /*dt*/)
{
    if (helpers.empty() || helpers.front() != this)
        return;
    if (s_mobilePlatform)
    {
        if (Snow::Screen::Orientation() != lastOrientation)
            OrientationChanged();
        if (CurrentSafeAreaSize() != lastSafeArea)
            SafeAreaChanged();
    }
    else
    {
        const Snow::Vector2 resolution = CurrentResolution();
        if (resolution.x != lastResolution.x || resolution.y != lastResolution.y)
            ResolutionChanged();
    }
}

void CanvasHelper::ApplySafeArea()
{
    if (!safeAreaTransform)
        return;
    SafeAreaFit::FitAnchors(*safeAreaTransform, canvas
                                                    ? canvas->PixelRect()
                                                    : Snow::Rect{0, 0, lastResolution.x, lastResolution.y});
}

void CanvasHelper::UpdateCanvasCamera()
{
    if (canvas && !canvas->WorldCamera() && wantedCanvasCamera)
        canvas->SetWorldCamera(wantedCanvasCamera);
}

void CanvasHelper::UpdateReferenceResolution()
{
    if (scaler && scaler->ReferenceResolution() != wantedReferenceResolution)
        scaler->SetReferenceResolution(wantedReferenceResolution);
}

void CanvasHelper::OrientationChanged()
{
    lastOrientation = Snow::Screen::Orientation();
    lastResolution = CurrentResolution();
    s_isLandscape = IsLandscapeOrientation(lastOrientation);
    onOrientationChange.Invoke();
}

void CanvasHelper::ResolutionChanged()
{
    const Snow::Vector2 resolution = CurrentResolution();
    if (resolution == lastResolution)
        return;
    lastResolution = resolution;
    s_isLandscape = resolution.x > resolution.y;
    onResolutionChange.Invoke();
}

void CanvasHelper::SafeAreaChanged()
{
    const Snow::Vector2 size = CurrentSafeAreaSize();
    if (size == lastSafeArea)
        return;
    lastSafeArea = size;
    for (size_t i = 0; i < helpers.size(); ++i) helpers[i]->ApplySafeArea();
}

void CanvasHelper::SetAllCanvasCamera(Snow::Ref<Snow::Camera> cam)
{
    if (cam == wantedCanvasCamera)
        return;
    wantedCanvasCamera = cam;
    for (size_t i = 0; i < helpers.size(); ++i) helpers[i]->UpdateCanvasCamera();
}

void CanvasHelper::SetAllReferenceResolutions(const Snow::Vector2& newReferenceResolution)
{
    if (newReferenceResolution == wantedReferenceResolution)
        return;
    wantedReferenceResolution = newReferenceResolution;
    for (size_t i = 0; i < helpers.size(); ++i) helpers[i]->UpdateReferenceResolution();
}

Snow::Vector2 CanvasHelper::CanvasSize()
{
    if (helpers.empty())
    {
        Snow::Log::Error("[CanvasHelper] - CanvasSize() needs a live canvas helper; there is none.");
        return {0.0f, 0.0f};
    }
    Snow::RectTransform* rect = helpers.front()->rectTransform;
    return rect ? rect->Size() : Snow::Vector2(0.0f);
}

Snow::Vector2 CanvasHelper::SafeAreaSize()
{
    // The rect's real size: a safe area anchored to the screen has a size delta of zero, which is no size.
    for (CanvasHelper* h : helpers)
        if (h->safeAreaTransform)
            return h->safeAreaTransform->Size();
    return CanvasSize();
}

void CanvasHelper::ResetSharedState()
{
    onOrientationChange.RemoveAllListeners();
    onResolutionChange.RemoveAllListeners();
    s_isLandscape = false;
    helpers.clear();
    screenChangeVarsInitialized = false;
    lastOrientation = Snow::ScreenOrientation::Portrait;
    lastResolution = {0.0f, 0.0f};
    lastSafeArea = {0.0f, 0.0f};
    wantedReferenceResolution = {0.0f, 0.0f};
    wantedCanvasCamera.Reset();
    s_mobilePlatform = false;
}
