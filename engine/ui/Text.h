#pragma once

#include "engine/ui/Graphic.h"

#include <string>
#include <string_view>

namespace Snow
{

/// Where a text sits in its rect.
enum class TextAnchor
{
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

enum class FontStyle
{
    Normal,
    Bold,
};

/// A string drawn in its rect with the game's font. Texts are never shrunk to fit (best fit is off).
class Text : public Graphic
{
public:
    Text() { SetRaycastTarget(false); }

    GraphicKind Kind() const override { return GraphicKind::Text; }

    const std::string& GetText() const { return m_text; }
    void SetText(std::string_view text) { m_text = text; }

    /// [Units: UI units; limits: >= 1]
    int FontSize() const { return m_fontSize; }
    void SetFontSize(int size) { m_fontSize = size < 1 ? 1 : size; }
    TextAnchor Alignment() const { return m_alignment; }
    void SetAlignment(TextAnchor a) { m_alignment = a; }
    FontStyle GetFontStyle() const { return m_fontStyle; }
    void SetFontStyle(FontStyle s) { m_fontStyle = s; }
    /// Multiplier of the line height. [Limits: > 0]
    float LineSpacing() const { return m_lineSpacing; }
    void SetLineSpacing(float s) { m_lineSpacing = s > 0.0f ? s : 1.0f; }
    /// Always false: texts keep their font size.
    bool ResizeTextForBestFit() const { return false; }

    /// Size the text needs, through `TextMetrics`. [Units: UI units]
    float PreferredWidth() const;
    float PreferredHeight() const;

private:
    std::string m_text;
    int m_fontSize = 14;
    TextAnchor m_alignment = TextAnchor::UpperLeft;
    FontStyle m_fontStyle = FontStyle::Normal;
    float m_lineSpacing = 1.0f;
};

}  // namespace Snow
