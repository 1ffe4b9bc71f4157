#pragma once

#include "engine/scene/Component.h"

namespace Snow
{
class InputField;
}

/// The race start screen: the player's name in an editable field and a start button.
class RunnerIOStartUI : public Snow::Component
{
public:
    /// Bound to the name field's edit event: stores the field's text when it differs from the stored name.
    void OnChangeName();
    /// Bound to the start button: sends ON_CLICK_RUNNER_START_UI_START, then switches the screen off.
    void OnClickStart();

    // Set by the template.
    Snow::InputField* m_nameInput = nullptr;

protected:
    void OnStart() override;
};
