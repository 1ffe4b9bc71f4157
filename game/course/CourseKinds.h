#pragma once

#include "engine/core/Math.h"
#include "game/base/Consts.h"

#include <array>
#include <cstddef>
#include <string_view>

/// The kinds of object a stored pattern places.
enum class CourseKind
{
    Skier,
    Tree,
    Ramp,
    Animal,
    Gate,
    /// The marker where the pattern ends and the next one starts.
    End,
};

/// How a kind's payload ("PackData") reads, and so what the builder checks and the pattern tool edits.
enum class PayloadForm
{
    /// None is read; a stored one is kept as it is.
    None,
    /// The model's scale, {"x":..,"y":..,"z":..}, within PatternValidator::kMaxScale.
    Scale,
    /// A waiting skier's settings (AvatarData).
    Skier,
    /// A gate's type and number (GrowthPlatformData).
    Gate,
};

/// One kind of course object: the one place the builder, the pools, the validator, the pattern tool and the
/// bot's reader learn what it is called, what it is built from and what its payload holds.
struct CourseKindInfo
{
    CourseKind kind;
    /// Its "UnitName" in the pattern files.
    std::string_view unitName;
    /// The template it is built from, and the pool that hands it out in play; empty for the end marker,
    /// which is a bare object.
    std::string_view templateName;
    /// Objects its pool starts with; the pool grows past it when a course needs more.
    int poolSize;
    PayloadForm payload;
    /// The pattern tool's name for it in its one narrow list.
    std::string_view shortName;
    /// The pattern tool's mark for it in its top view.
    Snow::Color paletteColor;
};

/// Every kind, in the order their pools are made at the level start (pooled objects tick in the order they
/// were made, so a new kind goes before the end marker, never between the others), which is also the order
/// the pattern tool offers them and the pattern check counts them.
inline constexpr std::array<CourseKindInfo, 6> kCourseKinds = {{
    {CourseKind::Skier, "Human", Consts::Resource::Human, 30, PayloadForm::Skier, "Skier",
     Snow::Color::FromBytes(255, 120, 40, 190)},
    {CourseKind::Tree, "TreeRoot", Consts::Resource::TreeRoot, 100, PayloadForm::Scale, "Tree",
     Snow::Color::FromBytes(60, 170, 90, 150)},
    {CourseKind::Ramp, "Slope", Consts::Resource::SlopePlatform, 10, PayloadForm::Scale, "Slope",
     Snow::Color::FromBytes(90, 200, 230, 150)},
    {CourseKind::Animal, "Animal", Consts::Resource::Animal, 5, PayloadForm::None, "Animal",
     Snow::Color::FromBytes(150, 90, 60, 190)},
    {CourseKind::Gate, "GrowthPlatform", Consts::Resource::GrowthPlatform, 10, PayloadForm::Gate, "Gate",
     Snow::Color::FromBytes(40, 110, 230, 150)},
    {CourseKind::End, "EndPos", {}, 0, PayloadForm::None, "End", Snow::Color::FromBytes(230, 40, 160, 190)},
}};

/// The kind a pattern file names `unitName`, or null for a name no kind has.
constexpr const CourseKindInfo* FindCourseKind(std::string_view unitName)
{
    for (const CourseKindInfo& info : kCourseKinds)
        if (info.unitName == unitName)
            return &info;
    return nullptr;
}

/// The kind built from template `templateName`, or null (the end marker has none).
constexpr const CourseKindInfo* FindCourseKindByTemplate(std::string_view templateName)
{
    if (templateName.empty())
        return nullptr;
    for (const CourseKindInfo& info : kCourseKinds)
        if (info.templateName == templateName)
            return &info;
    return nullptr;
}

constexpr bool CourseKindsInOrder()
{
    for (std::size_t i = 0; i < kCourseKinds.size(); ++i)
        if (kCourseKinds[i].kind != static_cast<CourseKind>(i))
            return false;
    return true;
}
static_assert(CourseKindsInOrder(), "kCourseKinds holds one row per CourseKind, in the enum's order");

/// The row of `kind`.
constexpr const CourseKindInfo& CourseKindOf(CourseKind kind)
{
    return kCourseKinds[static_cast<std::size_t>(kind)];
}
