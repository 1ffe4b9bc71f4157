#pragma once

#include "engine/ui/UISprite.h"

#include <memory>
#include <string_view>

namespace Snow
{
class SpriteAtlas;
}

/// The painted sprite sheet of the game's windows, made on first use and shared: "panel" (a rounded
/// panel), "pill" (a button), "disc" and "ring" (level badges), "marker" (the progress marker with its
/// pointer), "coin", "finger" (the steering hint), "star" and "glow" (the win effect), "speaker" and
/// "speaker_off" (the sound button's faces). White shapes, so that
/// an image's colour tints them; the coin and the finger carry their own colours.
const std::shared_ptr<Snow::SpriteAtlas>& UiAtlas();

/// A sprite of `UiAtlas()` by name.
Snow::SpritePtr UiSprite(std::string_view name);
