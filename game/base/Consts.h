#pragma once

#include <string_view>

/// The names through which the game's code meets its content (templates, scenes, tags, layers, windows).
/// Code compares tags and looks up pools, templates and windows only through these.
struct Consts
{
    /// Template names: each is both a template's resource path and the name of the pool handing it out.
    struct Resource
    {
        static constexpr std::string_view Human = "Human";
        static constexpr std::string_view TreeRoot = "TreeRoot";
        static constexpr std::string_view SlopePlatform = "SlopePlatform";
        static constexpr std::string_view Animal = "Animal";
        static constexpr std::string_view GrowthPlatform = "GrowthPlatform";
        static constexpr std::string_view FinishLine = "FinishLine";
        static constexpr std::string_view LandingEffect = "LandingEffect";
        static constexpr std::string_view HumanDisappearEffect = "HumanDisappearEffect";
        static constexpr std::string_view FinalReward = "FinalReward";
        static constexpr std::string_view FinalLastReward = "FinalLastReward";
        /// Resource path format of a stored course pattern; {0} is the pattern number.
        static constexpr std::string_view MapPattern = "MapPattern/Pattern{0}";
    };

    /// Scene names; the start-up scene is opened first and never named by the game.
    struct Scene
    {
        static constexpr std::string_view MainGame = "MainGame";
    };

    /// Tags set on scene objects and tested on colliders.
    struct Tag
    {
        static constexpr std::string_view Player = "Player";
        static constexpr std::string_view RescuePlayer = "RescuePlayer";
        static constexpr std::string_view Obstacle = "Obstacle";
        static constexpr std::string_view Animal = "Animal";
    };

    /// Layers of UI windows: shown, and hidden (not drawn by the UI camera).
    struct UILayer
    {
        static constexpr std::string_view ShowUiLayer = "UI";
        static constexpr std::string_view HideUiLayer = "HideUI";
    };

    /// Window names; the window manager loads each from "UI/{0}".
    struct UI
    {
        static constexpr std::string_view StartUI = "StartUI";
        static constexpr std::string_view FinishUI = "FinishUI";
        static constexpr std::string_view LevelProgressUI = "LevelProgressUI";
    };
};
