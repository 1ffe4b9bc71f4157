#pragma once

#include "engine/core/Math.h"
#include "game/autoplay/CourseReader.h"
#include "game/autoplay/SteeringPlanner.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

class MainGameMgr;

namespace Snow
{
class SceneObject;
}

/// The built-in player. Once a frame, before input is read, it looks at the game the way a player does and
/// works the virtual pointer through the same raw input path the mouse takes (`Snow::Input::SetRawButton`,
/// `SetRawPointer`): it taps the start screen, holds and drags to steer the crowd along the line its planner
/// picks, and taps the finish screen's button. Install it with `Engine::SetInputDriver([&] { bot.Drive();
/// })`. It draws no random numbers, so a seeded game plays the same way every time.
class AutoplayBot
{
public:
    /// How well the bot plays, from a player who reads the slope well to one who does not steer at all.
    enum class Skill
    {
        /// Reads the course ahead and follows a planned line with a slightly unsteady hand.
        Careful,
        /// A casual player: looks less far ahead, reacts late, misjudges where things stand and aims roughly.
        Sloppy,
        /// Presses once when the run starts and never drags: the crowd runs straight.
        Idle,
        /// Holds the drag at one side for the whole run: the crowd presses against a snow bank.
        Bank,
    };

    struct Settings
    {
        Skill skill = Skill::Careful;
        /// Time a screen is shown, and ready under the pointer, before the bot taps it. [Units: seconds]
        float tapDelay = 0.5f;
        /// The same for the finish screen's button, which first counts the reward up. [Units: seconds]
        float finishTapDelay = 1.2f;
        /// A tap that changed nothing is tried again after this long. [Units: seconds]
        float retapDelay = 1.0f;
        /// Time between two looks at the course: the planned line is followed in between, so what moves
        /// meanwhile (an animal) is seen late, as a person sees it. [Units: seconds]
        float reactionTime = 0.25f;
        /// Largest error of the finger, as a part of a full turn; it wanders slowly. [Limits: 0..1]
        float handJitter = 0.3f;
        /// Time over which the finger's error wanders from one value to the next. [Units: seconds]
        float jitterPeriod = 0.35f;
        /// Largest error in judging where a thing on the course stands across the slope; each thing keeps its
        /// own error for the level. [Units: world units]
        float misjudge = 0.3f;
        /// Seed of the finger's and the eye's errors, so that a run replays. The game's own random source is
        /// left alone.
        std::uint64_t seed = 1;
        /// Before answering a finish screen, taps its "watch replay" once where one is offered: a session
        /// that shows replays in the middle of play, for tests.
        bool watchReplays = false;
        SteeringPlanner::Settings planner;
    };

    AutoplayBot();
    explicit AutoplayBot(Settings settings);

    /// The settings of a bot of `skill`, with the hand and eye of that kind of player.
    static Settings ForSkill(Skill skill);
    /// The skill a word names ("careful", "sloppy", "idle", "bank"); none for any other word.
    static std::optional<Skill> SkillNamed(std::string_view name);

    /// One frame: reads the screens and the course and writes the raw pointer.
    void Drive();

    /// Taps made so far (start screen and finish screen buttons).
    int Taps() const { return m_taps; }
    /// The steering value the bot drags for. [Limits: -1..1]
    float Steering() const { return m_steering; }
    const CourseReader& Course() const { return m_course; }
    const SteeringPlanner& Planner() const { return m_planner; }

private:
    enum class Pointer
    {
        Up,
        // Pressed on a button in this frame; released in the next so that the click lands.
        Tapping,
        // Held down to steer.
        Steering,
    };

    void DriveScreens(MainGameMgr& mgr, float dt);
    void DriveSteering(MainGameMgr& mgr, float dt);
    // The steering value a bot that does not read the course holds; none for one that does.
    std::optional<float> FixedSteering() const;
    float PlannedSteering(MainGameMgr& mgr, const class PlayerController& player, float dt);
    Snow::SceneObject* ButtonToTap(MainGameMgr& mgr, float& delay) const;
    void Release();
    void MeasureCrowd(const class PlayerController& player);
    float FollowLine() const;
    float NextJitter(float dt);
    float NextUnit();
    void See();

    Settings m_settings;
    CourseReader m_course;
    SteeringPlanner m_planner;
    SteeringPlanner::Crowd m_crowd;
    Pointer m_pointer = Pointer::Up;
    float m_steering = 0.0f;
    // The line of the last look at the course, and the z it was planned from.
    std::vector<float> m_line;
    float m_lineZ = 0.0f;
    float m_sincePlan = 0.0f;
    float m_jitter = 0.0f;
    float m_jitterFrom = 0.0f;
    float m_jitterTo = 0.0f;
    float m_jitterTime = 0.0f;
    std::uint64_t m_noise = 0;
    // The course as the bot judges it, and each thing's error across the slope.
    std::vector<CourseFeature> m_seen;
    std::vector<float> m_misjudged;
    bool m_steeringLevel = false;
    // The button waited on, and for how long it has been ready.
    const Snow::SceneObject* m_waitingOn = nullptr;
    float m_readyFor = 0.0f;
    float m_sinceTap = 0.0f;
    std::int64_t m_frame = 0;
    int m_taps = 0;
};
