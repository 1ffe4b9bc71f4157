#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
// The anchor enum is shared with UI texts, so one set of names serves both.
#include "engine/ui/Text.h"

#include <string>
#include <string_view>

namespace Snow
{

class RenderSystem;

/// Text drawn in the world (gate numbers, score popups, labels over skiers), from the shared glyph atlas.
/// By default it turns to face the camera; otherwise it lies in its object's x-y plane, reading along +x.
/// Lines are split at '\n'. All texts are drawn in one call.
///
///     auto* t = label->AddComponent<TextMesh>();
///     t->SetText("x2");
///     t->SetCharacterSize(1.2f);
///     t->SetOutline(Color::FromBytes(20, 60, 160), 0.12f);
class TextMesh : public Component
{
public:
    TextMesh() = default;
    ~TextMesh() override;

    const std::string& Text() const { return m_text; }
    /// UTF-8 text; characters the font lacks show as a box.
    void SetText(std::string_view text);

    const Color& GetColor() const { return m_color; }
    void SetColor(const Color& c) { m_color = c; }
    /// Height of one line in world units (before the object's scale). [Limits: > 0; typical 0.5..2]
    float CharacterSize() const { return m_size; }
    void SetCharacterSize(float size) { m_size = size; }
    TextAnchor Anchor() const { return m_anchor; }
    void SetAnchor(TextAnchor a) { m_anchor = a; }

    /// An outline around the glyphs; width is a fraction of the line height. [Limits: width 0..0.25]
    void SetOutline(const Color& color, float width);
    const Color& OutlineColor() const { return m_outlineColor; }
    float OutlineWidth() const { return m_outlineWidth; }
    /// A shadow offset down and right by `offset` line heights; alpha 0 turns it off.
    void SetShadow(const Color& color, float offset = 0.06f);
    const Color& ShadowColor() const { return m_shadowColor; }
    float ShadowOffset() const { return m_shadowOffset; }

    /// Turns to the camera every frame (default) or keeps its object's rotation.
    bool FacesCamera() const { return m_faceCamera; }
    void SetFacesCamera(bool face) { m_faceCamera = face; }
    /// Drawn over the scene without the depth test (labels that must never hide behind trees).
    bool AlwaysOnTop() const { return m_onTop; }
    void SetAlwaysOnTop(bool onTop) { m_onTop = onTop; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderSystem;
    friend class RenderWorld;

    std::string m_text;
    Color m_color = Color::White();
    Color m_outlineColor = Color::Black();
    Color m_shadowColor = Color::Clear();
    float m_size = 1.0f;
    float m_outlineWidth = 0.0f;
    float m_shadowOffset = 0.06f;
    TextAnchor m_anchor = TextAnchor::MiddleCenter;
    bool m_faceCamera = true;
    bool m_onTop = false;
    RenderSystem* m_system = nullptr;
    int m_slot = -1;
};

}  // namespace Snow
