#include "engine/ui/InputField.h"

#include "engine/platform/Input.h"
#include "engine/ui/EventSystem.h"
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

void InputField::SetFocused(bool focused)
{
    if (m_focused == focused)
        return;
    m_focused = focused;
    s_focusedFields += focused ? 1 : -1;
    Input::SetTextInputWanted(s_focusedFields > 0);
}

void InputField::ActivateInputField()
{
    if (IsInteractable())
        SetFocused(true);
}

void InputField::DeactivateInputField()
{
    if (!m_focused)
        return;
    SetFocused(false);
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

void InputField::OnUpdateSelected(BaseEventData& eventData)
{
    if (!m_focused)
        return;
    const std::string_view typed = Input::InputString();
    size_t run = 0;
    for (size_t i = 0; i <= typed.size(); ++i)
    {
        const unsigned char c = i < typed.size() ? static_cast<unsigned char>(typed[i]) : 0u;
        if (i < typed.size() && c >= 0x20u && c != 0x7Fu)
            continue;
        // A run of printable text goes in at once; control characters act in their place in the stream.
        if (i > run)
            AppendText(typed.substr(run, i - run));
        run = i + 1;
        if (c == '\b')
            Backspace();
        else if (c == '\n' || c == '\r')
        {
            Submit(eventData);
            return;
        }
    }
    if (Input::GetKeyDown(KeyCode::Return))
        Submit(eventData);
}

void InputField::Submit(BaseEventData& eventData)
{
    DeactivateInputField();
    // Enter also lets go of the field, so that the next press on it selects it and types again.
    if (eventData.eventSystem && eventData.eventSystem->CurrentSelectedGameObject() == &GetSceneObject())
        eventData.eventSystem->SetSelectedGameObject(nullptr);
}

void InputField::OnDisable()
{
    // A field switched off (its screen closed, the scene unloaded) gives the keyboard back. Its edit is
    // not reported: what listens may be going away with it.
    SetFocused(false);
}

}  // namespace Snow
