#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

#include <string>
#include <string_view>

namespace Snow
{

class Image;
class Text;

/// A one-line text entry. Selecting it starts editing and asks the platform for typing
/// (`Input::SetTextInputWanted`); while it is selected and editing, the frame's typed text
/// (`Input::InputString`) goes in: characters are appended, Backspace takes the last one off, Return
/// ends editing and lets go of the selection. Losing the selection also ends editing; ending raises
/// `onEndEdit` with the text. Switching the field off stops editing without raising it.
/// While editing, a caret blinks at the insertion point, the end of the text: a bar in the text's colour
/// and as tall as its line, made under the text component the first time the field is edited.
class InputField : public Selectable, public IUpdateSelectedHandler
{
public:
    /// Half a blink: the caret shows this long, then hides as long; typing shows it again at once.
    /// [Units: seconds of unscaled time]
    static constexpr float kCaretBlinkSeconds = 0.53f;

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
    /// The caret's image, or null before the field was first edited. It is drawn only while it shows.
    Image* Caret() const { return m_caret; }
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
    void LateTick(float dt) override;
    void OnDisable() override;

private:
    void Store(std::string_view text, bool notify);
    void PlaceCaret();
    void SetFocused(bool focused);
    void Submit(BaseEventData& eventData);

    // Fields editing now, in every scene: typing is wanted while there is one.
    static inline int s_focusedFields = 0;

    std::string m_text;
    Text* m_textComponent = nullptr;
    int m_characterLimit = 0;
    bool m_focused = false;
    // Under the text component, so it lives, moves and hides with the text it follows.
    Image* m_caret = nullptr;
    // Unscaled seconds since the caret last came on: a paused game still blinks.
    float m_blink = 0.0f;
};

}  // namespace Snow
