#pragma once

#include <memory>

namespace Snow
{
class SpriteAtlas;
}

/// The flag atlas of the race screens: "flag_{0}" for each of the flag codes of `PlayerNameMgr`, painted
/// here, 96 x 64 pixels each.
std::shared_ptr<Snow::SpriteAtlas> PaintFlagAtlas();

/// The medal atlas of the race end screen: "rank_1" (gold), "rank_2" (silver) and "rank_3" (bronze),
/// painted here, 112 x 128 pixels each.
std::shared_ptr<Snow::SpriteAtlas> PaintRankIconAtlas();
