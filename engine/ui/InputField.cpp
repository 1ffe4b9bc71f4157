#include "engine/ui/InputField.h"

#include "engine/core/SessionState.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMetrics.h"

#include <algorithm>
#include <cmath>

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

// The caret's size in font sizes: a thin bar as tall as a line. Never thinner than kCaretMinWidth UI units.
constexpr float kCaretWidth = 0.07f;
constexpr float kCaretMinWidth = 2.0f;
constexpr float kCaretHeight = 1.2f;
}  // namespace

void InputField::Store(std::string_view text, bool notify)
{
    const std::string_view limited = Limit(text, m_characterLimit);
    if (limited == m_text)
        return;
    m_text.assign(limited);
    m_blink = 0.0f;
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
    if (m_caret)
    {
        m_caret->SetEnabled(false);
        if (m_textComponent)
            m_caret->GetTransform().SetParent(&m_textComponent->GetTransform(), false);
    }
}

void InputField::SetFocused(bool focused)
{
    if (m_focused == focused)
        return;
    m_focused = focused;
    m_blink = 0.0f;
    [[maybe_unused]] static const bool kept = (SessionState::Keep(s_focusedFields), true);
    s_focusedFields += focused ? 1 : -1;
    Input::SetTextInputWanted(s_focusedFields > 0);
    if (m_caret && !focused)
        m_caret->SetEnabled(false);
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

void InputField::LateTick(float)
{
    // After the frame's typing and layout, so the caret stands where the text ends in the drawn frame.
    if (!m_focused || !m_textComponent)
        return;
    m_blink += Time::UnscaledDeltaTime();
    if (!m_caret)
    {
        RectTransform* rt =
            RectTransform::Create(GetSceneObject().GetScene(), "Caret", &m_textComponent->GetTransform());
        m_caret = rt->GetSceneObject().AddComponent<Image>();
        m_caret->SetRaycastTarget(false);
    }
    m_caret->SetEnabled(std::fmod(m_blink, 2.0f * kCaretBlinkSeconds) < kCaretBlinkSeconds);
    PlaceCaret();
}

void InputField::PlaceCaret()
{
    const Text& text = *m_textComponent;
    const float size = static_cast<float>(text.FontSize());
    const Vector2 box = RectTransform::Of(text.GetSceneObject()).Size();
    const float width = std::max(kCaretMinWidth, size * kCaretWidth);
    const float height = size * kCaretHeight;
    const float end = std::min(TextMetrics::Measure(m_text, size).x, box.x);
    // From the middle of the text's rect, as the text's alignment places its one line.
    const int a = static_cast<int>(text.Alignment());
    const int col = a % 3;
    const int row = a / 3;
    const float x = col == 0 ? end - box.x * 0.5f : col == 1 ? end * 0.5f : box.x * 0.5f;
    const float y = row == 0 ? (box.y - height) * 0.5f : row == 1 ? 0.0f : (height - box.y) * 0.5f;
    RectTransform& rt = RectTransform::Of(m_caret->GetSceneObject());
    rt.SetAnchors(Vector2(0.5f), Vector2(0.5f));
    rt.SetSizeDelta(Vector2(width, height));
    // Just clear of the last glyph.
    rt.SetAnchoredPosition(Vector2(x + width, y));
    m_caret->SetColor(text.GetColor());
}

void InputField::OnDisable()
{
    // A field switched off (its screen closed, the scene unloaded) gives the keyboard back. Its edit is
    // not reported: what listens may be going away with it.
    SetFocused(false);
}

}  // namespace Snow
