#pragma once

struct ImFont;

/// A scalable font for the overlay's large labels: the game's sans-serif face (found through fontconfig)
/// added to the Dear ImGui font atlas at the size the labels need, so they are not the small bitmap font
/// blown up. The atlas takes fonts only before it is first built, i.e. before the overlay's first frame.
class OverlayFont
{
public:
    /// Adds the font at `pixelSize` to the current context's atlas when that atlas is not built yet and
    /// holds no such font; nothing without a context or a font file. [Units: pixels; typical 64]
    static void Prepare(float pixelSize);
    /// The font `Prepare` added to the current context, or null (the overlay's default font is used then).
    static ImFont* Find();
};
