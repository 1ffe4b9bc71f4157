#pragma once

#include "engine/scene/Component.h"
#include "game/base/Wired.h"

namespace Snow
{
class InputField;
}

/// The race start screen: the player's name in an editable field and a start button.
class RunnerIOStartUI : public Snow::Component, public Wired
{
public:
    /// Bound to the name field's edit event: stores the field's text when it differs from the stored name.
    void OnChangeName();
    /// Bound to the start button: sends ON_CLICK_RUNNER_START_UI_START, then switches the screen off.
    void OnClickStart();

    /// The references its template or scene must set (see `Wired`).
    void DeclareRequired(RequiredRefs& refs) const override { refs.Need("m_nameInput", m_nameInput); }

    // Set by the template.
    Snow::InputField* m_nameInput = nullptr;

protected:
    void OnCreate() override;
};
