#pragma once

#include "engine/scene/Component.h"
#include "game/base/Wired.h"
#include "game/ui/PlayerRankUnitData.h"

namespace Snow
{
class Image;
class Text;
class SceneObject;
class Transform;
}  // namespace Snow

/// One row of the race end screen: a medal for places 1 to 3, "4." and beyond as text, the name, and a
/// highlighted background for the player's own row.
class PlayerRankUnit : public Snow::Component, public Wired
{
public:
    /// Fills the row from `data`.
    void Init(const PlayerRankUnitData& data);
    /// Slides the row's content in from 500 to the left over 0.6 s, starting after `delay` seconds.
    void PlayFadeIn(float delay);

    /// The references its template or scene must set (see `Wired`).
    void DeclareRequired(RequiredRefs& refs) const override
    {
        refs.Need("m_rankImg", m_rankImg);
        refs.Need("m_nameTxt", m_nameTxt);
        refs.Need("m_rankNumTxt", m_rankNumTxt);
        refs.Need("m_normalBg", m_normalBg);
        refs.Need("m_playerBg", m_playerBg);
        refs.Need("m_root", m_root);
    }

    // Set by the template.
    Snow::Image* m_rankImg = nullptr;
    Snow::Text* m_nameTxt = nullptr;
    Snow::Text* m_rankNumTxt = nullptr;
    Snow::SceneObject* m_normalBg = nullptr;
    Snow::SceneObject* m_playerBg = nullptr;
    Snow::Transform* m_root = nullptr;
};
