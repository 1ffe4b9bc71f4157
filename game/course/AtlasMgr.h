#pragma once

#include "engine/scene/Component.h"
#include "framework/events/Singleton.h"

#include <memory>

namespace Snow
{
class SpriteAtlas;
}

/// Holder of the scene's two UI sprite atlases: flags ("flag_{0}") and rank icons ("rank_{0}", 1 to 3).
class AtlasMgr : public Snow::Component, public Quarn::SceneSingleton<AtlasMgr>
{
public:
    // Set by the scene.
    std::shared_ptr<Snow::SpriteAtlas> FlagAtlas;
    std::shared_ptr<Snow::SpriteAtlas> RankIconAtlas;
};
