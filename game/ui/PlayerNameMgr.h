#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/UISprite.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// Rival names and country flags for the race screens. The names come from the text resource "RandomName"
/// (comma-separated); reach the manager through `Quarn::Singleton<PlayerNameMgr>::Instance()`.
class PlayerNameMgr : public Snow::Component
{
public:
    PlayerNameMgr();

    /// Loads "RandomName" once and splits it at every comma (empty pieces kept, nothing trimmed); later
    /// calls do nothing. A missing resource leaves the names unloaded, with an error line.
    void Init();
    /// `p_num` names drawn independently and uniformly, each trimmed of newlines, spaces, tabs and carriage
    /// returns at both ends. Empty for `p_num` <= 0; `p_num` empty entries (no name) before `Init`.
    std::vector<std::optional<std::string>> PickRandomNames(int p_num) const;
    /// The names of `p_num` rivals of one race: drawn uniformly without repeats from the trimmed, non-empty
    /// loaded names other than `playerName`, so no two racers share a name. Should the names run out (or
    /// before `Init`), the rest are "Rival 1", "Rival 2", ..., again none twice. Empty for `p_num` <= 0.
    std::vector<std::string> PickRivalNames(int p_num, std::string_view playerName) const;
    /// The sprite "flag_{0}" of one uniformly drawn flag code from the flag atlas of `AtlasMgr`; null when
    /// the scene has no atlas or the atlas lacks the sprite.
    Snow::SpritePtr PickRandomFlag() const;

    /// Whether `Init` found the names.
    bool IsLoaded() const { return m_aiNames.has_value(); }
    /// The loaded names (empty before `Init`).
    const std::vector<std::string>& Names() const;
    /// Flag codes, in their fixed order.
    const std::vector<std::string>& Flags() const { return m_flags; }

private:
    std::optional<std::vector<std::string>> m_aiNames;
    std::vector<std::string> m_flags;
};
