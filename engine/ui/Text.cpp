/*
 * Reports the size a text needs by measuring it at its font size; line spacing scales the whole
 * height, even of one line.
 */
#include "engine/ui/Text.h"

#include "engine/ui/TextMetrics.h"

namespace Snow
{

float Text::PreferredWidth() const
{
    return TextMetrics::Measure(m_text, float(m_fontSize)).x;
}

float Text::PreferredHeight() const
{
    return TextMetrics::Measure(m_text, float(m_fontSize)).y * m_lineSpacing;
}

}  // namespace Snow
