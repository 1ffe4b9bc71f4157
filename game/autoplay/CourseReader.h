#pragma once

#include "game/autoplay/CourseFeature.h"

#include <vector>

class MainGameMgr;
class GrowthPlatform;
class Animal;
class Avatar;

namespace Snow
{
class SceneObject;
}

/// Reads the course of the current level out of the scene, the way a player reads the slope ahead: trees,
/// gates with their type and number, ramps, animals, waiting skiers, the finish line and the bonus row.
/// The layout is read once per level; gates, animals and skiers are refreshed on every `Refresh`.
class CourseReader
{
public:
    /// Reads everything built for the level `mgr` runs. Features come out sorted by z.
    void Read(MainGameMgr& mgr);
    /// Updates what moves or changes during a run: animal places, gate numbers, skiers picked up.
    /// [Units: dt in seconds, for the animals' speeds]
    void Refresh(float dt);
    /// Forgets the course (a new level is being built).
    void Clear();

    /// The course, sorted by z.
    const std::vector<CourseFeature>& Features() const { return m_features; }
    /// World z of the finish line; 0 before `Read`.
    float FinishZ() const { return m_finishZ; }
    bool IsRead() const { return m_read; }

private:
    // The pooled object behind a feature that changes during the run. Pooled objects are never
    // destroyed, so plain pointers stay valid for the level.
    struct Source
    {
        size_t index = 0;
        GrowthPlatform* gate = nullptr;
        Animal* animal = nullptr;
        Avatar* rescue = nullptr;
    };

    void Collect(Snow::SceneObject& root);
    void Add(const CourseFeature& feature, Source source);

    std::vector<CourseFeature> m_features;
    std::vector<Source> m_sources;
    float m_finishZ = 0.0f;
    bool m_read = false;
};
