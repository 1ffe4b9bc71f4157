#pragma once

#include "engine/scene/Component.h"

#include <string>

namespace Snow
{
class Image;
class Text;
}  // namespace Snow

/// A name tag with a country flag floating over a racer in the 3D scene; it always shows the same face to
/// the follow camera.
class PlayerNameUI : public Snow::Component
{
public:
    /// Writes the name and draws a random flag.
    void Init(const std::string& nameTxt);

    // Set by the template.
    Snow::Image* m_flag = nullptr;
    Snow::Text* m_nameTxt = nullptr;
    std::string m_name;

protected:
    void Tick(float dt) override;
};
