#pragma once

#include "engine/core/Math.h"

#include <string>
#include <string_view>

namespace Snow
{
class Scene;
class Transform;
class RectTransform;
class Text;
class Image;
}  // namespace Snow

class LoadingTransitionMgr;
class HUD;
class MainGameMgr;
class PauseUI;
class SoundDirector;

namespace Snow
{
class Button;
}

/// Registers the window templates "UI/StartUI", "UI/FinishUI" and "UI/LevelProgressUI".
void RegisterWindowTemplates();

/// A fade overlay with its own canvas drawn over everything; its cover starts switched off.
LoadingTransitionMgr* CreateFadeOverlay(Snow::Scene& scene, std::string name);

/// Fits `canvas` (a screen canvas with its scaler, at the reference resolution `reference`) to the
/// screen through a `CanvasHelper`, and gives it the child "SafeArea": a node kept clear of notches and
/// rounded corners. What must stay readable goes under the returned node.
Snow::Transform& AddSafeArea(Snow::Scene& scene, Snow::Transform& canvas, const Snow::Vector2& reference);

/// The coin, best-score and run-score overlay under `canvas`.
HUD* CreateHUD(Snow::Scene& scene, Snow::Transform& canvas);

/// The pause menu and the HUD's pause and sound buttons, on a canvas of their own above every window (so the
/// buttons answer over the start screen's tap area), kept clear of notches; and the toast line. Restart
/// and sound are wired to `mgr` and `sound`.
PauseUI* CreatePauseLayer(Snow::Scene& scene, MainGameMgr& mgr, SoundDirector& sound);

/// Small builders for UI trees, shared by the scene files.
namespace UiParts
{
/// A UI node under `parent`, anchored at `anchor` (fractions of the parent), at `pos` from it, `size` big.
Snow::RectTransform* Node(Snow::Scene& scene, std::string name, Snow::Transform* parent,
                          const Snow::Vector2& anchor, const Snow::Vector2& pos, const Snow::Vector2& size);
/// A UI node that fills its parent.
Snow::RectTransform* Stretch(Snow::Scene& scene, std::string name, Snow::Transform* parent);
Snow::Image* AddImage(Snow::RectTransform& node, const Snow::Color& color, bool raycastTarget = false);
/// An image of the painted UI sprite `sprite` ("panel", "pill", "disc", "coin", ...; see UiAtlas.h) tinted
/// by `color`.
Snow::Image* AddSprite(Snow::RectTransform& node, std::string_view sprite, const Snow::Color& color,
                       bool raycastTarget = false);
/// A centred text of `fontSize`, with a soft dark outline so it reads over snow.
Snow::Text* AddText(Snow::RectTransform& node, const std::string& text, int fontSize,
                    const Snow::Color& color, bool bold = true);
/// A pill-shaped button 520 x 150 with a white label, centred on `pos` from the middle of `parent`.
Snow::Button* AddButton(Snow::Scene& scene, Snow::Transform& parent, const std::string& name,
                        const std::string& label, const Snow::Color& color, const Snow::Vector2& pos);
}  // namespace UiParts
