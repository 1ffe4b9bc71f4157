#pragma once

#include "engine/core/Math.h"
#include "engine/platform/Input.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/UIEvent.h"

#include <vector>

namespace Snow
{
class Camera;
class Canvas;
class CanvasScaler;
class RectTransform;
}  // namespace Snow

/// Placed on each UI canvas. Together these keep every canvas scaler on one shared reference resolution,
/// give canvases without a camera a shared one, fit the child "SafeArea" to the screen's safe area, and
/// watch the screen once per frame (through the first live helper) for orientation, resolution and
/// safe-area changes.
class CanvasHelper : public Snow::Component
{
public:
    /// Raised after the orientation changed (phones).
    static inline Snow::UIEvent<> onOrientationChange;
    /// Raised after the screen size changed (desktop).
    static inline Snow::UIEvent<> onResolutionChange;

    static bool isLandscape() { return s_isLandscape; }

    /// Gives every canvas without a camera `cam` (a camera a canvas already has stays).
    static void SetAllCanvasCamera(Snow::Ref<Snow::Camera> cam);
    /// Makes `newReferenceResolution` the shared one and hands it to every scaler.
    static void SetAllReferenceResolutions(const Snow::Vector2& newReferenceResolution);
    /// Size of the first helper's canvas rect; (0, 0) with an error line when there is no helper.
    static Snow::Vector2 CanvasSize();
    /// Size of the first safe-area child found, else `CanvasSize()`.
    static Snow::Vector2 SafeAreaSize();
    static Snow::Vector2 GetReferenceResolution() { return wantedReferenceResolution; }

    /// Whether to watch the screen as a phone does (orientation and safe area) rather than as a desktop
    /// window (resolution). Off on this platform; tests switch it.
    static bool IsMobilePlatform() { return s_mobilePlatform; }
    static void SetMobilePlatform(bool mobile) { s_mobilePlatform = mobile; }
    /// The live helpers in creation order.
    static const std::vector<CanvasHelper*>& Helpers() { return helpers; }
    /// Forgets the shared state (the listeners included), as at the start of the process. For tests.
    static void ResetSharedState();

    /// The reference resolution this canvas asks for. [Units: UI units]
    float m_resolutionX = 1360.0f;
    float m_resolutionY = 1125.0f;

    Snow::Canvas* canvas = nullptr;
    Snow::CanvasScaler* scaler = nullptr;
    Snow::RectTransform* rectTransform = nullptr;
    /// The child "SafeArea", held by a reference that notices its end (it may go before the canvas).
    Snow::Ref<Snow::RectTransform> safeAreaTransform;

protected:
    void OnCreate() override;
    void OnStart() override;
    void Tick(float dt) override;
    void OnDestroy() override;

private:
    void ApplySafeArea();
    void UpdateCanvasCamera();
    void UpdateReferenceResolution();
    static void OrientationChanged();
    static void ResolutionChanged();
    static void SafeAreaChanged();
    static Snow::Vector2 CurrentResolution();
    static Snow::Vector2 CurrentSafeAreaSize();

    static inline bool s_isLandscape = false;
    static inline std::vector<CanvasHelper*> helpers;
    static inline bool screenChangeVarsInitialized = false;
    static inline Snow::ScreenOrientation lastOrientation = Snow::ScreenOrientation::Portrait;
    static inline Snow::Vector2 lastResolution{0.0f, 0.0f};
    static inline Snow::Vector2 lastSafeArea{0.0f, 0.0f};
    static inline Snow::Vector2 wantedReferenceResolution{0.0f, 0.0f};
    static inline Snow::Ref<Snow::Camera> wantedCanvasCamera;
    static inline bool s_mobilePlatform = false;
};
