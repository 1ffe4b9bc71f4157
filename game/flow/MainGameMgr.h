#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "framework/events/EventManager.h"
#include "framework/events/Singleton.h"
#include "game/base/GameEnums.h"
#include "game/base/GameFlow.h"
#include "game/base/Wired.h"
#include "game/flow/LevelStars.h"

#include <memory>
#include <string_view>
#include <vector>

namespace Snow
{
class SceneObject;
class Transform;
class Text;
class Material;
}  // namespace Snow

namespace Quarn::Event
{
class EventListener;
}

class PlayerController;
class MapPatternMgr;
class FinalRewardCreator;
class ColorMgr;
class MainMapObj;
class LoadingTransitionMgr;
class HUD;
class LevelProgressUI;
class Animal;
class Avatar;
class FinalReward;

/// The hub of one level: its state machine, the level start (pools, crowd speed, first avatar, colours,
/// course, start screen), score and tree streak, the finish line, the loss of the crowd, the bonus blocks,
/// the reward, and the restart behind a black fade. One per game scene; reach it through `Instance()`.
class MainGameMgr : public GameFlow, public Quarn::SceneSingleton<MainGameMgr>, public Wired
{
public:
    using Quarn::SceneSingleton<MainGameMgr>::Instance;

    MainGameMgr();
    ~MainGameMgr() override;

    /// Current state; `Init` after creation.
    GameState State() const override { return m_state; }
    /// Trees hit since the crowd last lost an avatar.
    int CurrentFeverNum() const override { return m_currentFeverNum; }
    /// Score of the run; carried from level to level until a failure.
    int CurrentScore() const { return m_currentScore; }
    /// Sum of the bonus blocks hit in this level.
    int AddReward() const { return m_addReward; }
    /// Stars the finish screen of the last run showed (0 after a loss, or before the screen opened).
    /// [Result: 0..3]
    int Stars() const { return m_lastStars; }
    /// World z of the current course's finish line.
    float FinishLinePosZ() const { return m_finishLinePosZ; }
    /// Patterns placed on the current course.
    int BuiltPatterns() const { return m_builtPatterns; }
    /// Seconds spent in Play this level (counted in debug mode only).
    float GameTime() const { return m_gameTime; }
    /// Roots of everything built for this level (pattern roots, then the bonus-block root).
    const std::vector<Snow::Ref<Snow::SceneObject>>& PatternRoots() const { return m_patternRoots; }
    /// Pattern numbers the current course was built from, in course order.
    const std::vector<int>& CoursePatterns() const { return m_coursePatterns; }
    /// Animals of the current course, each once.
    const std::vector<Animal*>& Animals() const { return m_animals; }

    /// Stores the state and runs its entry step (Init, Play, Finish, Failed; BonusFinish has none here).
    void ChangeState(GameState state) override;
    /// The start screen's tap: switches to Play in any state, closes the start screen, drops the progress
    /// bar.
    void OnStartUITap() override;
    /// The finish line's trigger; only acts in Play. A win raises the level and banks 100 coins per level
    /// completed with it.
    void OnFinishLine() override;
    /// The last crowd avatar reached a bonus block (`finalReward` set) or was taken by an obstacle after the
    /// finish line (`finalReward` null): ends the level and opens the reward 1.5 s later.
    void OnBonusFinish(Avatar* avatar, FinalReward* finalReward) override;
    /// Adds a bonus block's value to this level's bonus, and banks it at once.
    void AddFinalReward(int reward) override;
    /// Adds an animal of the course being built, unless it is already there.
    void RegisterAnimal(Animal* animal) override;
    /// Both finish-screen buttons: fade to black, rebuild the level (next one, or the same after a failure),
    /// fade back.
    void OnContinueNextLevel() override;
    /// The pause menu's "Restart level": in a run, the run counts as lost (the score is cleared, the course
    /// stays) and the same level starts again through the fade; elsewhere nothing happens.
    void RestartLevel();

    /// Applies the current colour theme to the shared tree material.
    void ChangeColor();
    /// Builds the course of the current level from stored patterns.
    void CreateMap();
    /// One random pattern number for levels above 10, in four difficulty bands, leaning to the easier ones
    /// at levels 11 to 20 and to the harder ones from level 31 on. [Result: 11..28]
    int GetRandomPatternIdx() const;
    /// Builds and chains the patterns until the course reaches z 500, then the finish line and bonus blocks.
    /// When none of them can be built, the course is drawn from the stretches 11..28 instead, with an error
    /// line naming the files.
    void CreateMapPattern(const std::vector<int>& patternIdxs);
    /// Fits the camera's orthographic size so the visible width is that of a 9:16 screen.
    void AdjustCamSize();
    /// Puts the side walls' faces just inside the left and right edges of the fitted view, so the banks show.
    void PutBoundary();

    /// A pool the level start makes: its template name and how many objects it starts with.
    struct PoolSize
    {
        std::string_view name;
        int size = 0;
    };
    /// Every pool of the game, in the order they are made.
    static const std::vector<PoolSize>& Pools();

    /// Whether the game's pools are made in the pool manager now alive. The pools live with it, across
    /// scene loads, so the first level start of each pool manager makes them (a session that starts over
    /// in the same program gets a new one).
    static bool PoolsMade();

    // Scene references and tuning, set by the scene.
    bool m_isDebug = false;
    int m_debugColorIdx = 0;
    int m_DebugLevel = 0;
    std::vector<int> m_debugPatternIdx;
    Snow::Text* m_debugTimeTxt = nullptr;
    float m_playerMinSpeed = 13.0f;
    float m_playerMaxSpeed = 15.0f;
    /// The references its template or scene must set (see `Wired`).
    void DeclareRequired(RequiredRefs& refs) const override
    {
        refs.Need("m_playerInitPos", m_playerInitPos);
        refs.Need("m_patternInitPos", m_patternInitPos);
        refs.Need("m_playerCtrl", m_playerCtrl);
        refs.Need("m_patternMgr", m_patternMgr);
        refs.Need("m_finalRewardCreator", m_finalRewardCreator);
        refs.Need("m_colorMgr", m_colorMgr);
        refs.Need("m_mainMapRoot", m_mainMapRoot);
        refs.Need("m_snowLevelTxt", m_snowLevelTxt);
        refs.Need("m_loadingTransitionObj", m_loadingTransitionObj);
        refs.Need("m_boundaryLeft", m_boundaryLeft);
        refs.Need("m_boundaryRight", m_boundaryRight);
        refs.Need("m_hud", m_hud);
        refs.Need("m_treeRenderMat", m_treeRenderMat);
    }

    Snow::Transform* m_playerInitPos = nullptr;
    Snow::Transform* m_patternInitPos = nullptr;
    PlayerController* m_playerCtrl = nullptr;
    MapPatternMgr* m_patternMgr = nullptr;
    FinalRewardCreator* m_finalRewardCreator = nullptr;
    ColorMgr* m_colorMgr = nullptr;
    MainMapObj* m_mainMapRoot = nullptr;
    Snow::Text* m_snowLevelTxt = nullptr;
    LoadingTransitionMgr* m_loadingTransitionObj = nullptr;
    Snow::SceneObject* m_boundaryLeft = nullptr;
    Snow::SceneObject* m_boundaryRight = nullptr;
    HUD* m_hud = nullptr;
    std::shared_ptr<Snow::Material> m_treeRenderMat;

protected:
    void OnStart() override;
    void Tick(float dt) override;
    void OnDestroy() override;
    void BankReward();

private:
    void ResetAll();
    void Init();
    void Play();
    void Finish();
    void Failed();
    void InitPools();
    /// Builds and chains `patternIdxs` from world z `z` on; returns the z after the last one placed.
    float PlacePatterns(const std::vector<int>& patternIdxs, float z);
    static inline Snow::Ref<Snow::Component> s_poolsMadeIn;
    void StopAnimals();
    void EndIfPastTheBonusRow();
    float LastBonusBlockZ() const;
    void ShowFinishUI(int reward, bool isWin);
    void SampleStars(float dt);
    // Fades to black, rebuilds the level the saved data names and fades back.
    void RebuildThroughFade();
    Quarn::Event::OptionalEventResult OnTriggerTree(const std::any& eventData);
    Quarn::Event::OptionalEventResult OnAvatarLeaveTeam(const std::any& eventData);

    GameState m_state = GameState::Init;
    std::unique_ptr<Quarn::Event::EventListener> m_eventListener;
    LevelProgressUI* m_levelProgressUI = nullptr;
    float m_finishLinePosZ = 0.0f;
    int m_currentFeverNum = 0;
    std::vector<Snow::Ref<Snow::SceneObject>> m_patternRoots;
    int m_addReward = 0;
    // Bonus-block coins taken this frame and not yet in the store (see AddFinalReward).
    int m_unbankedReward = 0;
    float m_gameTime = 0.0f;
    int m_currentScore = 0;
    // How far along the course the run is, as the progress bar shows it. [Limits: 0..1]
    float m_runProgress = 0.0f;
    std::vector<Animal*> m_animals;
    std::vector<int> m_coursePatterns;
    // The bonus row lay ahead of the crowd when it crossed the finish line.
    bool m_bonusRowAhead = false;
    /// Patterns placed on the current course; when the builder placed none, the level is an empty slope
    /// that is never won (a scene without a builder places its course by hand).
    int m_builtPatterns = 0;
    LevelStars m_stars;
    int m_lastStars = 0;
};
