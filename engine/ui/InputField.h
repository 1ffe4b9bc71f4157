#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

#include <string>
#include <string_view>

namespace Snow
{

class Text;

/// A one-line text entry. Selecting it starts editing and asks the platform for typing
/// (`Input::SetTextInputWanted`); while it is selected and editing, the frame's typed text
/// (`Input::InputString`) goes in: characters are appended, Backspace takes the last one off, Return
/// ends editing and lets go of the selection. Losing the selection also ends editing; ending raises
/// `onEndEdit` with the text. Switching the field off stops editing without raising it.
class InputField : public Selectable, public IUpdateSelectedHandler
{
public:
    /// Raised after every change of the text.
    UIEvent<const std::string&> onValueChanged;
    /// Raised when editing ends.
    UIEvent<const std::string&> onEndEdit;

    const std::string& GetText() const { return m_text; }
    /// Replaces the text (cut to the character limit); raises `onValueChanged` when it changed.
    void SetText(std::string_view text);
    void SetTextWithoutNotify(std::string_view text);

    /// The text component that shows the string; it follows every change.
    Text* TextComponent() const { return m_textComponent; }
    void SetTextComponent(Text* text);
    /// Longest text in characters (UTF-8 code points); 0 for no limit.
    int CharacterLimit() const { return m_characterLimit; }
    void SetCharacterLimit(int limit) { m_characterLimit = limit < 0 ? 0 : limit; }

    bool IsFocused() const { return m_focused; }
    void ActivateInputField();
    /// Ends editing; raises `onEndEdit` when it was editing.
    void DeactivateInputField();
    /// Typed text while focused (ignored otherwise).
    void AppendText(std::string_view typed);
    /// Removes the last character while focused.
    void Backspace();

    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;
    void OnUpdateSelected(BaseEventData& eventData) override;

protected:
    void OnDisable() override;

private:
    void Store(std::string_view text, bool notify);
    void SetFocused(bool focused);
    void Submit(BaseEventData& eventData);

    // Fields editing now, in every scene: typing is wanted while there is one.
    static inline int s_focusedFields = 0;

    std::string m_text;
    Text* m_textComponent = nullptr;
    int m_characterLimit = 0;
    bool m_focused = false;
};

}  // namespace Snow
