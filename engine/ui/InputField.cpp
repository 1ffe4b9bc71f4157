#include "engine/ui/InputField.h"

#include "engine/platform/Input.h"
#include "engine/ui/Text.h"

namespace Snow
{

namespace
{
bool IsContinuation(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0u) == 0x80u;
}

// Cuts `text` to at most `limit` UTF-8 code points, never inside one.
std::string_view Limit(std::string_view text, int limit)
{
    if (limit <= 0)
        return text;
    int count = 0;
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (IsContinuation(text[i]))
            continue;
        if (count == limit)
            return text.substr(0, i);
        ++count;
    }
    return text;
}
}  // namespace

void InputField::Store(std::string_view text, bool notify)
{
    const std::string_view limited = Limit(text, m_characterLimit);
    if (limited == m_text)
        return;
    m_text.assign(limited);
    if (m_textComponent)
        m_textComponent->SetText(m_text);
    if (notify)
        onValueChanged.Invoke(m_text);
}

void InputField::SetText(std::string_view text)
{
    Store(text, true);
}

void InputField::SetTextWithoutNotify(std::string_view text)
{
    Store(text, false);
}

void InputField::SetTextComponent(Text* text)
{
    m_textComponent = text;
    if (m_textComponent)
        m_textComponent->SetText(m_text);
}

void InputField::ActivateInputField()
{
    if (IsInteractable())
        m_focused = true;
}

void InputField::DeactivateInputField()
{
    if (!m_focused)
        return;
    m_focused = false;
    onEndEdit.Invoke(m_text);
}

void InputField::AppendText(std::string_view typed)
{
    if (!m_focused || typed.empty())
        return;
    Store(m_text + std::string(typed), true);
}

void InputField::Backspace()
{
    if (!m_focused || m_text.empty())
        return;
    size_t end = m_text.size() - 1;
    while (end > 0 && IsContinuation(m_text[end])) --end;
    Store(std::string_view(m_text).substr(0, end), true);
}

void InputField::OnSelect(BaseEventData& eventData)
{
    Selectable::OnSelect(eventData);
    ActivateInputField();
}

void InputField::OnDeselect(BaseEventData& eventData)
{
    Selectable::OnDeselect(eventData);
    DeactivateInputField();
}

void InputField::OnUpdateSelected(BaseEventData& /*eventData*/)
{
    if (m_focused && Input::GetKeyDown(KeyCode::Return))
        DeactivateInputField();
}

}  // namespace Snow
