#include "game/content/MainGameScene.h"

#include "engine/core/Math.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundDirector.h"
#include "game/base/Consts.h"
#include "game/content/ObjectTemplates.h"
#include "game/content/Palette.h"
#include "game/content/RankAtlases.h"
#include "game/content/Scenery.h"
#include "game/content/UiTemplates.h"
#include "game/course/AtlasMgr.h"
#include "game/course/MainMapObj.h"
#include "game/course/MapPatternMgr.h"
#include "game/crowd/MainCamera.h"
#include "game/crowd/PlayerController.h"
#include "game/data/ColorMgr.h"
#include "game/flow/MainGameMgr.h"
#include "game/objects/FinalRewardCreator.h"
#include "game/ui/CrowdCountUI.h"
#include "game/ui/MainGameUIMgr.h"
#include "game/ui/SaveNotice.h"

#include <fmt/format.h>

#include <memory>
#include <string>

using Snow::Color;
using Snow::Vector2;
using Snow::Vector3;
using namespace UiParts;

namespace
{
// The course runs to z 500 plus the finish and the bonus row; the ground and banks reach beyond that.
constexpr float kCourseStartZ = -20.0f;
constexpr float kCourseLength = 640.0f;
constexpr float kGroundWidth = 11.0f;
// Steep enough that a jump does not climb far up the screen, flat enough that skiers and trees still stand.
constexpr float kCameraPitch = 58.0f;
constexpr float kCameraZ = 15.5f;

struct Theme
{
    Color tree;
    Color treeShadow;
    Color bar;
    Color director;
};

// Pine, glacier teal, autumn orange, cherry pink, larch gold and dusk violet.
const Theme kThemes[] = {
    {Color::FromBytes(60, 154, 95), Color::FromBytes(34, 89, 79), Color::FromBytes(72, 179, 108),
     Color::FromBytes(31, 111, 74)},
    {Color::FromBytes(46, 156, 166), Color::FromBytes(29, 87, 112), Color::FromBytes(54, 181, 194),
     Color::FromBytes(27, 106, 128)},
    {Color::FromBytes(224, 122, 58), Color::FromBytes(140, 59, 46), Color::FromBytes(240, 140, 66),
     Color::FromBytes(160, 74, 42)},
    {Color::FromBytes(224, 106, 140), Color::FromBytes(138, 52, 96), Color::FromBytes(240, 124, 160),
     Color::FromBytes(154, 58, 106)},
    {Color::FromBytes(226, 179, 60), Color::FromBytes(153, 101, 42), Color::FromBytes(242, 193, 74),
     Color::FromBytes(168, 116, 42)},
    {Color::FromBytes(138, 106, 208), Color::FromBytes(75, 58, 128), Color::FromBytes(156, 124, 228),
     Color::FromBytes(90, 68, 150)},
};

ColorMgr* CreateColorMgr(Snow::Scene& scene)
{
    ColorMgr* colors = scene.CreateObject("ColorMgr")->AddComponent<ColorMgr>();
    for (const Theme& t : kThemes)
    {
        colors->TreeColors.push_back(t.tree);
        colors->TreeShadowColors.push_back(t.treeShadow);
        colors->ProgressBarColor.push_back(t.bar);
        colors->ProgressDirectorColor.push_back(t.director);
    }
    return colors;
}

AtlasMgr* CreateAtlasMgr(Snow::Scene& scene)
{
    AtlasMgr* atlases = scene.CreateObject("AtlasMgr")->AddComponent<AtlasMgr>();
    atlases->FlagAtlas = PaintFlagAtlas();
    atlases->RankIconAtlas = PaintRankIconAtlas();
    return atlases;
}

MainCamera* CreateCamera(Snow::Scene& scene)
{
    Snow::SceneObject* obj = scene.CreateObject("Main Camera");
    obj->SetTag("MainCamera");
    // Looks back up the slope from above and ahead of the crowd: the crowd runs down the screen toward the
    // player, with the course ahead below it, and world -x is screen right. The crowd's feet sit 36 % of the
    // way down the screen: low enough that a skier at the top of a ramp jump (6 up, 1.8 tall) stays below
    // the HUD's rows (the top 10 %), high enough to show some 13.5 units of the slope ahead.
    obj->GetTransform().SetPosition(Vector3(0.0f, 20.0f, kCameraZ));
    obj->GetTransform().SetEulerAngles(Vector3(kCameraPitch, 180.0f, 0.0f));
    Snow::Camera* cam = obj->AddComponent<Snow::Camera>();
    cam->SetOrthographic(true);
    // Wide enough that both banks and their trees show beside the slope, so a crowd pressed against a
    // bank is whole on the screen; the game manager puts the banks' faces inside the view's edges.
    cam->SetOrthographicSize(10.25f);
    cam->SetClipPlanes(0.3f, 200.0f);
    cam->SetBackgroundColor(Palette::kSky);
    MainCamera* mainCam = obj->AddComponent<MainCamera>();
    mainCam->m_camera = cam;
    return mainCam;
}

MainMapObj* CreateCourseRoot(Snow::Scene& scene)
{
    Snow::SceneObject* root = scene.CreateObject("MainMap");
    MainMapObj* map = root->AddComponent<MainMapObj>();

    Snow::SceneObject* ground = scene.CreateObject("Ground", &root->GetTransform());
    ground->SetLayer(Snow::Layers::NameToLayer("Ground"));
    const float centerZ = kCourseStartZ + kCourseLength * 0.5f;
    Snow::BoxCollider* box = ground->AddComponent<Snow::BoxCollider>();
    box->SetSize(Vector3(kGroundWidth, 1.0f, kCourseLength));
    box->SetCenter(Vector3(0.0f, -0.5f, centerZ));
    ground->AddComponent<Snow::MeshFilter>()->SetMesh(
        Scenery::SnowGroundMesh(kGroundWidth + 30.0f, kCourseLength, centerZ));
    ground->AddComponent<Snow::MeshRenderer>()->SetMaterial(Palette::SnowMaterial());

    // Animals path-find over the ground; trees and the other colliders below the course root are carved out.
    Snow::NavMeshSurface* surface = root->AddComponent<Snow::NavMeshSurface>();
    Snow::NavMeshBuildSettings settings;
    settings.agentRadius = 0.4f;
    settings.cellSize = 0.3f;
    settings.collectObjects = Snow::NavCollectObjects::Children;
    surface->SetSettings(settings);
    map->m_meshSurfaces.push_back(surface);
    return map;
}

// A snow bank along the whole course; its origin is where the game manager places it (z -18), its inner face
// at the screen edge.
Snow::SceneObject* CreateBank(Snow::Scene& scene, const std::string& name, float side)
{
    Snow::SceneObject* bank = CreateSnowBank(scene, name, side, kCourseLength);
    // The drifts, trees and rocks on the bank are drawn by the scenery; the bank itself only collides.
    Scenery::DressBank(scene, bank->GetTransform(), side, 0.7f, kCourseLength);
    return bank;
}

Snow::Canvas* CreateUICanvas(Snow::Scene& scene)
{
    Snow::RectTransform* node = Snow::RectTransform::Create(scene, "UICanvas");
    Snow::Canvas* canvas = node->GetSceneObject().AddComponent<Snow::Canvas>();
    Snow::CanvasScaler* scaler = node->GetSceneObject().AddComponent<Snow::CanvasScaler>();
    scaler->SetReferenceResolution(Vector2(1080.0f, 1920.0f));
    scaler->SetMatchWidthOrHeight(0.0f);
    return canvas;
}

// "Level {0}" stands on the snow just ahead of the start and scrolls away with the course.
Snow::Text* CreateLevelLabel(Snow::Scene& scene)
{
    Snow::RectTransform* node = Snow::RectTransform::Create(scene, "LevelLabel");
    Snow::Canvas* canvas = node->GetSceneObject().AddComponent<Snow::Canvas>();
    canvas->SetRenderMode(Snow::RenderMode::WorldSpace);
    node->SetSizeDelta(Vector2(800.0f, 200.0f));
    node->GetTransform().SetPosition(Vector3(0.0f, 1.0f, 5.0f));
    node->GetTransform().SetEulerAngles(Vector3(kCameraPitch, 180.0f, 0.0f));
    node->GetTransform().SetLocalScale(Vector3(0.01f));
    Snow::Text* text = AddText(*Stretch(scene, "Txt", &node->GetTransform()), "Level 1", 130, Color::White());
    // White letters with a deep blue rim, so the label reads on the snow like a painted sign.
    if (auto* outline = text->GetSceneObject().GetComponent<Snow::Outline>())
    {
        outline->SetEffectColor(Color::FromBytes(28, 62, 140));
        outline->SetEffectDistance(Vector2(11.0f, -11.0f));
    }
    return text;
}
// The crowd's own number, big and round over the skiers' heads, drawn over the course it stands above.
CrowdCountUI* CreateCrowdCount(Snow::Scene& scene)
{
    Snow::SceneObject* root = scene.CreateObject("CrowdCount");
    CrowdCountUI* count = root->AddComponent<CrowdCountUI>();
    Snow::SceneObject* txt = scene.CreateObject("Txt", &root->GetTransform());
    Snow::TextMesh* text = txt->AddComponent<Snow::TextMesh>();
    text->SetCharacterSize(1.15f);
    text->SetColor(Color::White());
    text->SetOutline(Color::FromBytes(28, 62, 140), 0.1f);
    text->SetShadow(Color{0.02f, 0.06f, 0.16f, 0.35f});
    text->SetAlwaysOnTop(true);
    count->m_countTxt = text;
    txt->SetActive(false);
    return count;
}
}  // namespace

void BuildMainGameScene(Snow::Scene& scene)
{
    MainCamera* camera = CreateCamera(scene);
    Scenery::ApplySlopeLook(scene);
    (void)camera;
    ColorMgr* colors = CreateColorMgr(scene);
    CreateAtlasMgr(scene);

    Snow::SceneObject* playerInit = scene.CreateObject("PlayerInitPos");
    Snow::SceneObject* patternInit = scene.CreateObject("PatternInitPos");
    patternInit->GetTransform().SetPosition(Vector3(0.0f, 0.0f, 6.0f));

    PlayerController* player = scene.CreateObject("PlayerController")->AddComponent<PlayerController>();
    MapPatternMgr* patterns = scene.CreateObject("MapPatternMgr")->AddComponent<MapPatternMgr>();
    FinalRewardCreator* rewards =
        scene.CreateObject("FinalRewardCreator")->AddComponent<FinalRewardCreator>();
    rewards->m_xRange = Vector2(-2.5f, 2.5f);
    rewards->m_colors = {Color::FromBytes(255, 99, 132),  Color::FromBytes(54, 162, 235),
                         Color::FromBytes(255, 206, 86),  Color::FromBytes(75, 192, 120),
                         Color::FromBytes(153, 102, 255), Color::FromBytes(255, 159, 64)};
    MainMapObj* map = CreateCourseRoot(scene);
    Snow::SceneObject* left = CreateBank(scene, "BoundaryLeft", 1.0f);
    Snow::SceneObject* right = CreateBank(scene, "BoundaryRight", -1.0f);

    CreateCrowdCount(scene);

    Snow::Canvas* canvas = CreateUICanvas(scene);
    // The HUD reads at the top edge, where a phone's notch sits.
    Snow::Transform& safeArea = AddSafeArea(scene, canvas->GetTransform(), Vector2(1080.0f, 1920.0f));
    HUD* hud = CreateHUD(scene, safeArea);
    Snow::RectTransform* debugNode = Node(scene, "DebugTime", &safeArea, Vector2(0.0f, 0.0f),
                                          Vector2(160.0f, 60.0f), Vector2(300.0f, 80.0f));
    Snow::Text* debugTime = AddText(*debugNode, "0", 40, Color::White(), false);
    debugNode->GetSceneObject().SetActive(false);
    // Out of the way at the foot of the screen, below the crowd and clear of every button; built only when a
    // save fails, so a normal game holds nothing of it.
    SaveNotice* notice = canvas->GetSceneObject().AddComponent<SaveNotice>();
    notice->m_makeNotice = [safe = &safeArea](SaveNotice& n)
    {
        Snow::Scene& scene = n.GetSceneObject().GetScene();
        Snow::RectTransform* node = Node(scene, "SaveNotice", safe, Vector2(0.5f, 0.0f), Vector2(0.0f, 44.0f),
                                         Vector2(900.0f, 56.0f));
        AddSprite(*node, "pill", Color{0.08f, 0.12f, 0.28f, 0.8f});
        n.m_noticeTxt = AddText(*Stretch(scene, "Text", &node->GetTransform()), "", 28, Color::White(), false);
        n.m_noticeRoot = &node->GetSceneObject();
    };
    MainGameUIMgr* ui = scene.CreateObject("MainGameUIMgr")->AddComponent<MainGameUIMgr>();
    ui->UICavas = canvas;

    LoadingTransitionMgr* overlay = CreateFadeOverlay(scene, "GameLoadingTransition");

    MainGameMgr* mgr = scene.CreateObject("MainGameMgr")->AddComponent<MainGameMgr>();
    mgr->m_debugTimeTxt = debugTime;
    mgr->m_playerInitPos = &playerInit->GetTransform();
    mgr->m_patternInitPos = &patternInit->GetTransform();
    mgr->m_playerCtrl = player;
    mgr->m_patternMgr = patterns;
    mgr->m_finalRewardCreator = rewards;
    mgr->m_colorMgr = colors;
    mgr->m_mainMapRoot = map;
    mgr->m_snowLevelTxt = CreateLevelLabel(scene);
    mgr->m_loadingTransitionObj = overlay;
    mgr->m_boundaryLeft = left;
    mgr->m_boundaryRight = right;
    mgr->m_hud = hud;
    mgr->m_treeRenderMat = SharedTreeMaterial();

    // The sound director lives exactly as long as the level flow it listens to, on the same object.
    SoundDirector* sound = mgr->GetSceneObject().AddComponent<SoundDirector>();
    CreatePauseLayer(scene, *mgr, *sound);
}
