#pragma once

#include "engine/scene/Component.h"
#include "game/base/Wired.h"

#include <string>

namespace Snow
{
class Image;
class Text;
}  // namespace Snow

/// A name tag with a country flag floating over a racer in the 3D scene; it always shows the same face to
/// the follow camera.
class PlayerNameUI : public Snow::Component, public Wired
{
public:
    /// Writes the name and draws a random flag.
    void Init(const std::string& nameTxt);

    /// The references its template or scene must set (see `Wired`).
    void DeclareRequired(RequiredRefs& refs) const override
    {
        refs.Need("m_flag", m_flag);
        refs.Need("m_nameTxt", m_nameTxt);
    }

    // Set by the template.
    Snow::Image* m_flag = nullptr;
    Snow::Text* m_nameTxt = nullptr;
    std::string m_name;

protected:
    void Tick(float dt) override;
};
