#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <map>
#include <vector>

namespace Snow
{
class GrayscaleEffect;
class Outline;
class Shadow;
class Text;
}  // namespace Snow

/// A text of the subtree and the colours it had when the subtree was scanned.
struct GrayoutTxtData
{
    // Held by references that notice their end: a text or effect of the subtree may be destroyed while the
    // helper lives, and is then skipped.
    Snow::Ref<Snow::Text> UiTxt;
    Snow::Color SourceTxtColor = Snow::Color::White();
    Snow::Ref<Snow::Outline> UiOutline;
    Snow::Color SourceOutlineColor = Snow::Color::White();
    /// The first shadow-kind effect of the text's object (an outline counts as one).
    Snow::Ref<Snow::Shadow> UiShadow;
    Snow::Color SourceShadowColor = Snow::Color::White();
};

/// Shows a piece of interface as unavailable and back: grey switches a greyscale effect on for every
/// image below and paints every text white with grey outline and shadow; normal restores the colours
/// recorded at the one scan. Only what was active at the scan is affected.
class GrayoutHelper : public Snow::Component
{
public:
    /// Switches grey mode on or off (scanning first if that has not happened).
    void SetGray(bool enable);
    bool IsGray() const { return m_isGray; }
    /// The one-time scan of the subtree; later calls do nothing.
    void Init();

    /// The grey that outlines and shadows take in grey mode.
    static constexpr Snow::Color kGray{0.5f, 0.5f, 0.5f, 1.0f};

protected:
    void OnCreate() override;

private:
    bool m_isInit = false;
    std::vector<Snow::Ref<Snow::GrayscaleEffect>> m_allEffects;
    std::map<int, GrayoutTxtData> m_txtInfos;
    bool m_isGray = false;
};
