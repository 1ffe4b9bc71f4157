#pragma once

#include "engine/core/Math.h"
#include "game/autoplay/CourseFeature.h"
#include "game/course/CourseTuning.h"

#include <vector>

/// Plans the crowd's line down the slope a few dozen units ahead and answers the heading to take now.
/// Every skier gets the same steering value, so the crowd moves as a rigid shape and a line is one lateral
/// position of that shape per slice of the course. A dynamic programme over slices and lateral lanes picks
/// the line that keeps the most skiers, picks up waiting skiers and good gates, runs through trees, uses
/// ramps to jump what it cannot pass, and behind the finish line runs into the most valuable blocks.
class SteeringPlanner
{
public:
    struct Settings
    {
        /// How far ahead the line is planned. [Units: world units along the course]
        float horizon = 36.0f;
        /// Length of one slice of the line. [Units: world units]
        float sliceDepth = 0.5f;
        /// Spacing of the lateral positions tried. [Units: world units]
        float laneStep = 0.25f;
        /// Widest lateral position of the shape's reference point. [Units: world x, both sides]
        float laneLimit = 4.5f;
        /// Where a skier's centre meets a snow bank. [Units: world x, both sides]
        float bankX = 4.55f;
        /// Steepest line planned, as sideways per forward distance (tan 45 degrees, inside the 50 degree
        /// turn).
        float maxSlope = 1.0f;
        /// Room kept from a trunk on top of both radii. [Units: world units]
        float safety = 0.2f;
        /// An animal notices skiers within this distance and gives chase. [Units: world units]
        float animalNotice = CourseTuning::AnimalNoticeRadius;
        /// Skier body radius. [Units: world units]
        float skierRadius = CourseTuning::SkierRadius;
    };

    /// The crowd as the planner sees it.
    struct Crowd
    {
        /// Reference point of the shape: the middle of its lateral extent, at its front.
        Snow::Vector2 reference{0.0f};
        /// Offsets (x, z) of every skier from the reference; z <= 0.
        std::vector<Snow::Vector2> offsets;
        /// Forward speed of the skiers. [Units: world units per second]
        float speed = 13.0f;
        /// How far ahead of the front the course can be seen; nothing beyond is planned for. [Units: world
        /// units]
        float visibleAhead = 1000.0f;
    };

    SteeringPlanner();
    explicit SteeringPlanner(Settings settings);

    /// Plans from `crowd` over `features` (sorted by z) and answers the heading to take, in -1..1 of the full
    /// 50 degree turn (positive turns toward +x). `finishPhase`: the finish line is behind the crowd, so
    /// skiers are worth what the bonus blocks will give for them.
    float Plan(const Crowd& crowd, const std::vector<CourseFeature>& features, bool finishPhase);

    /// The planned line of the last `Plan`: lateral position of the reference point per slice.
    const std::vector<float>& Line() const { return m_line; }
    /// Expected cost of the planned line (lost skiers count positive, gains negative).
    float LineCost() const { return m_lineCost; }
    const Settings& GetSettings() const { return m_settings; }

private:
    void BuildRows(const Crowd& crowd);
    void RateFeatures(const Crowd& crowd, const std::vector<CourseFeature>& features, bool finishPhase);
    void RateRamp(const CourseFeature& f, float speed);
    void Solve(float refX);
    float LaneX(int lane) const
    {
        return -m_settings.laneLimit + static_cast<float>(lane) * m_settings.laneStep;
    }
    int SliceOf(float z) const;
    // Slices on each side of a feature's centre that its half depth reaches into.
    int SpanOf(float halfDepth) const;
    // Skiers of row `row` (all rows for -1) whose x offset lies in (lo, hi).
    int CountIn(int row, float lo, float hi) const;
    void AddCost(int slice, int lane, float cost, bool alsoInAir);
    bool InFlightZone(float z) const;

    Settings m_settings;
    int m_lanes = 0;
    int m_slices = 0;
    float m_refZ = 0.0f;
    // Costs of each (slice, lane) cell, row-major by slice: on the ground and in the air.
    std::vector<float> m_ground;
    std::vector<float> m_air;
    // Ramp to take off from at a cell (its index in m_flights), or -1, and the share of the crowd that
    // runs onto it there.
    std::vector<int> m_takeoff;
    std::vector<float> m_takeoffShare;
    struct Flight
    {
        float fromZ = 0.0f;
        float toZ = 0.0f;
        int endSlice = 0;
    };
    std::vector<Flight> m_flights;
    // The crowd's x offsets by row of depth (row r lies r slices behind the front), each sorted, and all.
    std::vector<std::vector<float>> m_rows;
    std::vector<float> m_allX;
    int m_crowdSize = 0;
    int m_midRow = 0;
    // Dynamic programme state: best cost, predecessor lane and flight end per (layer, slice, lane).
    std::vector<float> m_best;
    std::vector<int> m_from;
    std::vector<int> m_flightEnd;
    std::vector<float> m_flightShare;
    std::vector<float> m_line;
    float m_lineCost = 0.0f;
};
