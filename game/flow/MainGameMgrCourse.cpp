// Course assembly and the one-time fitting of the view: the parts of MainGameMgr that build the world.
#include "game/flow/MainGameMgr.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "framework/events/Singleton.h"
#include "framework/pools/PoolManager.h"
#include "game/base/Consts.h"
#include "game/course/MainMapObj.h"
#include "game/course/MapPattern.h"
#include "game/course/MapPatternMgr.h"
#include "game/crowd/MainCamera.h"
#include "game/data/ColorMgr.h"
#include "game/data/PlayerDataMgr.h"
#include "game/objects/Animal.h"
#include "game/objects/FinalRewardCreator.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>

namespace
{
constexpr float kCourseEndZ = 500.0f;
constexpr float kMinPatternGap = 3.0f;
constexpr float kMaxPatternGap = 6.0f;
constexpr float kFinishLineOffset = 5.0f;
constexpr float kRewardRowOffset = 20.0f;
constexpr int kRandomCoursePatterns = 9;
constexpr int kLastFixedLevel = 10;
constexpr int kLastRandomPattern = 28;
constexpr int kFirstPlainLevel = 21;
constexpr int kFirstLeaningLevel = 31;
constexpr int kMostLean = 3;
constexpr float kReferenceAspect = 0.5625f;
constexpr float kBoundaryHeight = 0.7f;
constexpr float kBoundaryZ = -18.0f;
constexpr float kBoundaryDepth = 10.0f;
// Share of the fitted view's width between the banks' faces: the rest, at both edges, shows the banks
// themselves, so a skier held against one stays on the screen. With the scene's camera the faces stand
// where a 9:16 view of size 9 had its edges, where the courses are laid out for.
constexpr float kSlopeShareOfView = 9.0f / 10.25f;

PlayerDataMgr& PlayerData()
{
    return *Quarn::Singleton<PlayerDataMgr>::Instance();
}
}  // namespace

void MainGameMgr::ChangeColor()
{
    PlayerMapData& mapData = PlayerData().GetMapData();
    if (m_isDebug)
        mapData.ColorIdx = m_debugColorIdx;
    const ColorMgr* colors = m_colorMgr ? m_colorMgr : ColorMgr::Instance();
    if (!m_treeRenderMat || !colors)
        return;
    m_treeRenderMat->SetColor("_Color", colors->GetTreeColor(mapData.ColorIdx));
    m_treeRenderMat->SetColor("_SColor", colors->GetTreeShadowColor(mapData.ColorIdx));
}

void MainGameMgr::CreateMap()
{
    std::vector<int> patternIdxs;
    if (m_isDebug)
    {
        if (m_debugTimeTxt)
            m_debugTimeTxt->GetSceneObject().SetActive(true);
        patternIdxs = m_debugPatternIdx;
    }
    else
    {
        PlayerDataMgr& data = PlayerData();
        const int level = data.MapLevel();
        if (level <= kLastFixedLevel)
        {
            patternIdxs.push_back(level);
        }
        else
        {
            // Kept until the level is won, so a failed level is replayed on the same course, also after a
            // restart of the program.
            PlayerMapData& mapData = data.GetMapData();
            if (!mapData.PatternIdxs.empty() &&
                std::any_of(mapData.PatternIdxs.begin(), mapData.PatternIdxs.end(),
                            [](int idx) { return idx <= kLastFixedLevel || idx > kLastRandomPattern; }))
            {
                Snow::Log::Warning("[MainGameMgr] - The stored course of level {0} names patterns outside "
                                   "{1}..{2}; a new course is drawn.",
                                   level, kLastFixedLevel + 1, kLastRandomPattern);
                mapData.PatternIdxs.clear();
            }
            if (mapData.PatternIdxs.empty())
            {
                for (int i = 0; i < kRandomCoursePatterns; ++i)
                    mapData.PatternIdxs.push_back(GetRandomPatternIdx());
                data.SaveMapData();
            }
            patternIdxs = mapData.PatternIdxs;
        }
    }
    m_coursePatterns = patternIdxs;
    CreateMapPattern(patternIdxs);
    if (!m_animals.empty() && m_mainMapRoot)
        m_mainMapRoot->BuildNaviMesh();
}

int MainGameMgr::GetRandomPatternIdx() const
{
    // The draw leans a band every ten levels: one band kinder at levels 11 to 20, where a player comes
    // from the stored courses, as it stands at 21 to 30, then one band harder every ten levels from 31,
    // at most three: the crowd's speed is at its top from level 21, so without it every level past there
    // would be as hard as the one before.
    const int level = PlayerData().MapLevel();
    const int lean = level < kFirstPlainLevel     ? -1
                     : level < kFirstLeaningLevel ? 0
                                                  : std::min(kMostLean, (level - kFirstLeaningLevel) / 10 + 1);
    const int r = std::clamp(Snow::Random::Range(0, 8) + lean, 0, 7);
    if (r <= 2)
        return Snow::Random::Range(11, 16);
    if (r <= 4)
        return Snow::Random::Range(16, 21);
    if (r <= 6)
        return Snow::Random::Range(21, 26);
    return Snow::Random::Range(26, 29);
}

float MainGameMgr::PlacePatterns(const std::vector<int>& patternIdxs, float z)
{
    Snow::Transform* courseRoot = m_mainMapRoot ? &m_mainMapRoot->GetTransform() : nullptr;
    for (size_t i = 0; z < kCourseEndZ && i < patternIdxs.size(); ++i)
    {
        MapPattern* pattern = m_patternMgr ? m_patternMgr->CreatePatten(patternIdxs[i]) : nullptr;
        if (!pattern)
            continue;
        if (!pattern->EndPos())
        {
            // The next pattern is chained at the end marker; without one it would overlap this one.
            Snow::Log::Error("[MainGameMgr] - Pattern {0} has no \"EndPos\" and was left out of the course.",
                             patternIdxs[i]);
            std::erase_if(m_animals, [pattern](Animal* a)
                          { return a->GetTransform().IsChildOf(pattern->GetTransform()); });
            m_patternMgr->Discard(pattern);
            continue;
        }
        Snow::Transform& t = pattern->GetTransform();
        t.SetParent(courseRoot, false);
        t.SetPosition(Snow::Vector3(0.0f, 0.0f, z));
        m_patternRoots.emplace_back(&pattern->GetSceneObject());
        ++m_builtPatterns;
        const float length = pattern->EndPos()->GetTransform().LocalPosition().z;
        z += length + Snow::Random::Range(kMinPatternGap, kMaxPatternGap);
    }
    return z;
}

void MainGameMgr::CreateMapPattern(const std::vector<int>& patternIdxs)
{
    const float start = m_patternInitPos ? m_patternInitPos->Position().z : 0.0f;
    m_builtPatterns = 0;
    float z = PlacePatterns(patternIdxs, start);
    if (m_patternMgr && m_builtPatterns == 0 && !patternIdxs.empty())
    {
        // A damaged pattern file must not lock the player out of a level for good: the level is then made of
        // the random stretches the levels above 10 use, which is a course that can be won.
        std::vector<int> stretches;
        for (int i = 0; i < kRandomCoursePatterns; ++i) stretches.push_back(GetRandomPatternIdx());
        std::string files;
        for (int idx : patternIdxs)
            files +=
                fmt::format("{0}\"{1}/{2}.json\"", files.empty() ? "" : ", ", Snow::Resources::AssetsDir(),
                            fmt::format(fmt::runtime(Consts::Resource::MapPattern), idx));
        Snow::Log::Error(
            "[MainGameMgr] - Level {0}: {1} could not be built; the course is made of stretches of "
            "patterns {2} to {3} instead.",
            PlayerData().MapLevel(), files, kLastFixedLevel + 1, kLastRandomPattern);
        z = PlacePatterns(stretches, start);
        m_coursePatterns = std::move(stretches);
    }

    Snow::Transform* courseRoot = m_mainMapRoot ? &m_mainMapRoot->GetTransform() : nullptr;
    if (m_patternMgr && m_builtPatterns == 0)
        Snow::Log::Error("[MainGameMgr] - None of the {0} pattern(s) of this course could be built; the level "
                         "cannot be won.",
                         patternIdxs.size());
    m_finishLinePosZ = z + kFinishLineOffset;
    if (Snow::SceneObject* finishLine = Quarn::Singleton<Quarn::Pool::PoolManager>::Instance()->GetObject(
            std::string(Consts::Resource::FinishLine)))
    {
        finishLine->GetTransform().SetPosition(Snow::Vector3(0.0f, 0.0f, m_finishLinePosZ));
        m_finishLinePosZ = finishLine->GetTransform().Position().z;
    }

    if (m_finalRewardCreator)
    {
        if (Snow::SceneObject* rewards = m_finalRewardCreator->Create(PlayerData().MapLevel()))
        {
            m_patternRoots.emplace_back(rewards);
            rewards->GetTransform().SetParent(courseRoot, false);
            rewards->GetTransform().SetPosition(Snow::Vector3(0.0f, 0.0f, z + kRewardRowOffset));
        }
    }
}

void MainGameMgr::AdjustCamSize()
{
    MainCamera* mainCam = MainCamera::Instance();
    Snow::Camera* cam = mainCam ? mainCam->Camera() : nullptr;
    if (!cam || Snow::Screen::Width() <= 0 || Snow::Screen::Height() <= 0)
        return;
    const float aspect =
        static_cast<float>(Snow::Screen::Width()) / static_cast<float>(Snow::Screen::Height());
    mainCam->SetSize(cam->OrthographicSize() / aspect * kReferenceAspect);
}

void MainGameMgr::PutBoundary()
{
    MainCamera* mainCam = MainCamera::Instance();
    Snow::Camera* cam = mainCam ? mainCam->Camera() : nullptr;
    if (!cam)
        return;
    const float inset = 0.5f * (1.0f - kSlopeShareOfView) * static_cast<float>(Snow::Screen::Width());
    if (m_boundaryLeft)
    {
        const Snow::Vector3 p = cam->ScreenToWorldPoint(Snow::Vector3(inset, 0.0f, kBoundaryDepth));
        m_boundaryLeft->GetTransform().SetPosition(Snow::Vector3(p.x, kBoundaryHeight, kBoundaryZ));
    }
    if (m_boundaryRight)
    {
        const Snow::Vector3 p = cam->ScreenToWorldPoint(
            Snow::Vector3(static_cast<float>(Snow::Screen::Width()) - inset, 0.0f, kBoundaryDepth));
        m_boundaryRight->GetTransform().SetPosition(Snow::Vector3(p.x, kBoundaryHeight, kBoundaryZ));
    }
}
