#pragma once

#include "engine/core/Math.h"

#include <memory>

namespace Snow
{
class Material;
}

/// The colours the game's art is painted with, in one place so the scene, the skiers and the course objects
/// stay in one key: bright snow with cool blue shade, vivid skiers, saturated course objects.
namespace Palette
{
/// Snow in the sun and in shade (toon lit and shadow colours).
inline constexpr Snow::Color kSnow = Snow::Color::FromBytes(252, 253, 255);
inline constexpr Snow::Color kSnowShade = Snow::Color::FromBytes(186, 206, 240);
/// Packed snow where the slope meets the banks; vertex colour of the ground near its edges.
inline constexpr Snow::Color kSnowEdge = Snow::Color::FromBytes(222, 234, 252);
/// The haze the far slope fades into, and the sky behind it.
inline constexpr Snow::Color kFog = Snow::Color::FromBytes(206, 226, 250);
inline constexpr Snow::Color kSky = Snow::Color::FromBytes(170, 208, 246);

/// Bark, rock and the snow lying on them (vertex colours under a white toon material).
inline constexpr Snow::Color kBark = Snow::Color::FromBytes(122, 80, 56);
inline constexpr Snow::Color kRock = Snow::Color::FromBytes(128, 138, 160);
inline constexpr Snow::Color kRockDark = Snow::Color::FromBytes(98, 106, 130);

/// The crowd's jackets, trousers and boots in the outfit every player starts in, and the faded jackets of
/// skiers waiting to be picked up.
inline constexpr Snow::Color kJacket = Snow::Color::FromBytes(255, 58, 72);
inline constexpr Snow::Color kJacketShade = Snow::Color::FromBytes(190, 24, 78);
inline constexpr Snow::Color kTrousers = Snow::Color::FromBytes(34, 44, 84);
inline constexpr Snow::Color kBoot = Snow::Color::FromBytes(64, 72, 96);
inline constexpr Snow::Color kWaiting = Snow::Color::FromBytes(168, 176, 192);
inline constexpr Snow::Color kWaitingShade = Snow::Color::FromBytes(112, 120, 146);

/// Skis come in these colours, one per skier, so a crowd reads as many people.
inline constexpr Snow::Color kSkis[] = {
    Snow::Color::FromBytes(255, 214, 40),  Snow::Color::FromBytes(40, 200, 255),
    Snow::Color::FromBytes(120, 230, 90),  Snow::Color::FromBytes(255, 140, 30),
    Snow::Color::FromBytes(200, 110, 255), Snow::Color::FromBytes(255, 255, 255),
};

/// Gate panels and the outlines of their numbers: blue for growth, red for loss.
inline constexpr Snow::Color kGateBlue = Snow::Color::FromBytes(40, 150, 255);
inline constexpr Snow::Color kGateBlueInk = Snow::Color::FromBytes(12, 52, 150);
inline constexpr Snow::Color kGateRed = Snow::Color::FromBytes(255, 60, 70);
inline constexpr Snow::Color kGateRedInk = Snow::Color::FromBytes(150, 16, 30);

/// Ice of the ramps, lit and in shade.
inline constexpr Snow::Color kIce = Snow::Color::FromBytes(196, 240, 255);
inline constexpr Snow::Color kIceShade = Snow::Color::FromBytes(96, 170, 235);

/// A white toon material that takes its colours from the vertices, with the snow's blue shade; shared by
/// every decoration of the slope.
std::shared_ptr<Snow::Material> PaintedMaterial();
/// The snow of the ground and banks.
std::shared_ptr<Snow::Material> SnowMaterial();
}  // namespace Palette
