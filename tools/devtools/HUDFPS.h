#pragma once

#include "engine/core/Math.h"
#include "engine/platform/Input.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"

#include <cstdint>
#include <optional>
#include <string>

/// The frame-rate overlay: a small window drawn with the developer overlay (Dear ImGui) that shows
/// "{rate} FPS", the average rate over the last `m_updateFreq` seconds, tinted green at 30 or more,
/// yellow at 10 or less and red in between. F1 shows and hides the overlay; headless runs count frames
/// but never draw.
class HUDFPS : public Snow::Component
{
public:
    /// The label's look, made on the first drawing.
    struct LabelStyle
    {
        Snow::Color textColor = Snow::Color::White();
        /// Pixels; 0 draws the overlay's own font size.
        int fontSize = 0;
        bool centred = true;
    };

    /// Tint the window with the rate colour.
    bool m_updateColor = true;
    /// The window can be dragged anywhere on it.
    bool m_allowDrag = true;
    /// Time between updates of the shown value. [Units: real seconds; typical 0.5]
    float m_updateFreq = 0.5f;
    /// The window on the screen in pixels, x and y from the top-left corner; (10, 10, 15 % of the screen
    /// width, 10 % of its height) on creation, and wherever dragging takes it.
    Snow::Rect m_startRect{};

    /// Sum of per-frame rates since the last update. [Units: frames per second]
    float Accum() const { return m_accum; }
    /// Frames since the last update.
    std::int32_t Frames() const { return m_frames; }
    /// Colour chosen at the last update.
    Snow::Color CurrentColor() const { return m_color; }
    /// The shown value, one decimal ("59.9"); empty before the first update.
    const std::string& Fps() const { return m_fps; }
    /// The label text, "{0} FPS" of `Fps()`.
    const std::string& LabelText() const { return m_label; }
    /// Empty until the first drawing.
    const std::optional<LabelStyle>& Style() const { return m_style; }

    /// The colour of a rate: green at 30 or more, yellow at 10 or less, red in between.
    static Snow::Color RateColor(float rate);
    /// A rate as shown: one decimal.
    static std::string FormatRate(float rate);

    /// Draws the window into the current Dear ImGui frame (the overlay calls it while it is shown).
    void DrawGui();

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void Tick(float dt) override;
    void OnDisable() override;

private:
    Snow::Routine UpdateRoutine();
    void UpdateShownRate();

    float m_accum = 0.0f;
    std::int32_t m_frames = 0;
    Snow::Color m_color = Snow::Color::White();
    std::string m_fps;
    std::string m_label = " FPS";
    std::optional<LabelStyle> m_style;
    // Where the window was last drawn: a rectangle set from outside since then is placed anew, otherwise
    // the overlay keeps the place dragging gave it.
    std::optional<Snow::Rect> m_drawnRect;
    int m_drawer = 0;
    bool m_started = false;
};
