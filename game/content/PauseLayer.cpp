#include "engine/audio/AudioSystem.h"
#include "engine/platform/Application.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundDirector.h"
#include "game/content/UiTemplates.h"
#include "game/base/GameEnums.h"
#include "game/flow/MainGameMgr.h"
#include "game/ui/PauseUI.h"
#include "game/ui/Toast.h"

using Snow::Color;
using Snow::RectTransform;
using Snow::Vector2;
using namespace UiParts;

namespace
{
// Above every window and the HUD, below the fade that hides a level being rebuilt.
constexpr int kSortingOrder = 500;
// Round buttons a thumb hits (about 46 dp on a phone of 400 dp across). [Units: reference pixels]
constexpr float kRoundButton = 132.0f;
const Color kInk = Color::FromBytes(28, 52, 92);
const Color kGreen = Color::FromBytes(52, 186, 104);
const Color kRed = Color::FromBytes(236, 88, 78);
const Color kSky = Color::FromBytes(66, 140, 226);
const Color kBacking = Color{0.06f, 0.12f, 0.26f, 0.45f};

// A round button at the top right of the safe area, `down` pixels below its top, acting on the press so it
// answers at once.
RectTransform* RoundButton(Snow::Scene& scene, Snow::Transform& parent, const std::string& name, float down,
                           std::function<void()> action)
{
    RectTransform* node =
        Node(scene, name, &parent, Vector2(1.0f, 1.0f), Vector2(-90.0f, -down), Vector2(kRoundButton));
    AddSprite(*node, "disc", kBacking, true);
    AddSprite(*Stretch(scene, "Ring", &node->GetTransform()), "ring", Color{1.0f, 1.0f, 1.0f, 0.85f});
    node->GetSceneObject().AddComponent<Snow::Button>();
    auto* trigger = node->GetSceneObject().AddComponent<Snow::EventTrigger>();
    trigger->AddTrigger(Snow::EventTriggerType::PointerDown,
                        [action = std::move(action)](Snow::BaseEventData&) { action(); });
    return node;
}

void BuildToast(Snow::Scene& scene, Snow::Transform& safeArea)
{
    RectTransform* node =
        Node(scene, "Toast", &safeArea, Vector2(0.5f, 0.0f), Vector2(0.0f, 260.0f), Vector2(860.0f, 96.0f));
    AddSprite(*node, "pill", Color{0.06f, 0.12f, 0.26f, 0.82f});
    Toast* toast = safeArea.GetSceneObject().AddComponent<Toast>();
    toast->m_text = AddText(*Stretch(scene, "Text", &node->GetTransform()), "", 40, Color::White(), false);
    toast->m_root = &node->GetSceneObject();
    node->GetSceneObject().SetActive(false);
}
}  // namespace

PauseUI* CreatePauseLayer(Snow::Scene& scene, MainGameMgr& mgr, SoundDirector& sound)
{
    RectTransform* canvasNode = RectTransform::Create(scene, "PauseCanvas");
    Snow::Canvas* canvas = canvasNode->GetSceneObject().AddComponent<Snow::Canvas>();
    canvas->SetSortingOrder(kSortingOrder);
    Snow::CanvasScaler* scaler = canvasNode->GetSceneObject().AddComponent<Snow::CanvasScaler>();
    scaler->SetReferenceResolution(Vector2(1080.0f, 1920.0f));
    scaler->SetMatchWidthOrHeight(0.0f);
    Snow::Transform& safeArea = AddSafeArea(scene, canvasNode->GetTransform(), Vector2(1080.0f, 1920.0f));

    PauseUI* pause = canvasNode->GetSceneObject().AddComponent<PauseUI>();

    // The two round buttons stand one under the other at the right edge, below the coins and clear of the
    // progress bar's row.
    RectTransform* pauseButton =
        RoundButton(scene, safeArea, "PauseButton", 150.0f, [pause] { pause->Pause(); });
    for (float x : {-17.0f, 17.0f})
        AddImage(*Node(scene, "Bar", &pauseButton->GetTransform(), Vector2(0.5f), Vector2(x, 0.0f),
                       Vector2(20.0f, 58.0f)),
                 Color::White());
    Snow::Ref<SoundDirector> director(&sound);
    RectTransform* soundButton = RoundButton(scene, safeArea, "SoundButton", 300.0f,
                                             [director]
                                             {
                                                 if (SoundDirector* d = director.Get())
                                                     d->SetMuted(!Snow::AudioSystem::Muted());
                                             });
    RectTransform* on =
        Node(scene, "On", &soundButton->GetTransform(), Vector2(0.5f), Vector2(4.0f, 0.0f), Vector2(100.0f));
    AddSprite(*on, "speaker", Color::White());
    RectTransform* off =
        Node(scene, "Off", &soundButton->GetTransform(), Vector2(0.5f), Vector2(4.0f, 0.0f), Vector2(100.0f));
    AddSprite(*off, "speaker_off", Color::White());

    // The menu: the game dimmed behind a panel of three choices.
    RectTransform* menu = Stretch(scene, "Menu", &safeArea);
    // The dim reaches past the safe area to the screen's edges, under a notch too.
    RectTransform* dim = Stretch(scene, "Dim", &menu->GetTransform());
    dim->SetSizeDelta(Vector2(4000.0f));
    AddImage(*dim, Color{0.04f, 0.08f, 0.18f, 0.6f}, true);
    RectTransform* panel = Node(scene, "Panel", &menu->GetTransform(), Vector2(0.5f), Vector2(0.0f, 40.0f),
                                Vector2(820.0f, 760.0f));
    AddSprite(*panel, "panel", Color::White());
    RectTransform* ribbon = Node(scene, "Ribbon", &panel->GetTransform(), Vector2(0.5f, 1.0f),
                                 Vector2(0.0f, 0.0f), Vector2(700.0f, 150.0f));
    AddSprite(*ribbon, "pill", kInk);
    AddText(*Stretch(scene, "Title", &ribbon->GetTransform()), "PAUSED", 70, Color::White());

    Snow::Button* resume =
        AddButton(scene, panel->GetTransform(), "Resume", "RESUME", kGreen, Vector2(0.0f, 150.0f));
    resume->onClick.AddListener([pause] { pause->Resume(); });
    Snow::Button* restart =
        AddButton(scene, panel->GetTransform(), "Restart", "RESTART LEVEL", kSky, Vector2(0.0f, -40.0f));
    if (Snow::Text* label = restart->GetSceneObject().GetComponentInChildren<Snow::Text>())
        label->SetFontSize(50);
    Snow::Ref<MainGameMgr> game(&mgr);
    restart->onClick.AddListener(
        [pause, game]
        {
            pause->Resume();
            if (MainGameMgr* m = game.Get())
                m->RestartLevel();
        });
    Snow::Button* quit =
        AddButton(scene, panel->GetTransform(), "Quit", "QUIT", kRed, Vector2(0.0f, -230.0f));
    quit->onClick.AddListener([] { Snow::Application::Quit(); });
    menu->GetSceneObject().SetActive(false);

    pause->m_menu = &menu->GetSceneObject();
    pause->m_items = {resume, restart, quit};
    // Only a run in progress has anything to restart.
    pause->m_itemShown = [game](int item)
    {
        const MainGameMgr* m = game.Get();
        return item != 1 || (m && m->State() == GameState::Play);
    };
    pause->m_pauseButton = pauseButton->GetSceneObject().GetComponent<Snow::Button>();
    pause->m_soundOn = &on->GetSceneObject();
    pause->m_soundOff = &off->GetSceneObject();

    BuildToast(scene, safeArea);
    return pause;
}
