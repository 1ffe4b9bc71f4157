#include "game/content/ContentRegistry.h"
#include "game/content/RankingScene.h"

#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/events/EventListener.h"
#include "framework/events/Singleton.h"
#include "game/base/GameEnums.h"
#include "game/content/RankAtlases.h"
#include "game/content/UiTemplates.h"
#include "game/course/AtlasMgr.h"
#include "game/crowd/Avatar.h"
#include "game/crowd/MainCamera.h"
#include "game/data/PlayerDataMgr.h"
#include "game/ui/PlayerNameMgr.h"
#include "game/ui/PlayerNameUI.h"
#include "game/ui/PlayerRankUnit.h"
#include "game/ui/RunnerIOEndUI.h"
#include "game/ui/RunnerIOStartUI.h"

#include <algorithm>
#include <memory>
#include <string>

using Snow::Color;
using Snow::RectTransform;
using Snow::Vector2;
using Snow::Vector3;
using namespace UiParts;

namespace
{
const Color kInk = Color::FromBytes(28, 52, 92);
const Color kGold = Color::FromBytes(255, 196, 40);
const Color kGreen = Color::FromBytes(64, 190, 110);
constexpr int kRacers = 5;
// Nearer the camera than the screens' middle, so the racers stand in the lower part of the picture.
constexpr float kRacersZ = 6.5f;
// The view is 7.9 units wide: the outer racers' tags end inside it. [world units]
constexpr float kRacerSpacing = 1.55f;

Snow::Button* AddLabelledButton(Snow::Scene& scene, Snow::Transform& parent, const std::string& label,
                                const Vector2& pos)
{
    RectTransform* node = Node(scene, label, &parent, Vector2(0.5f), pos, Vector2(520.0f, 150.0f));
    AddSprite(*node, "pill", kGreen, true);
    Snow::Button* button = node->GetSceneObject().AddComponent<Snow::Button>();
    AddText(*Stretch(scene, "Label", &node->GetTransform()), label, 62, Color::White());
    return button;
}

// Stacks the rows of the results one under another, in sibling order, the way a layout group would.
class RowStack : public Snow::Component
{
public:
    float m_spacing = 170.0f;

protected:
    void LateTick(float) override
    {
        Snow::Transform& t = GetTransform();
        for (int i = 0; i < t.ChildCount(); ++i)
        {
            Snow::SceneObject& row = t.GetChild(i)->GetSceneObject();
            if (Snow::RectTransform* rect = row.GetComponent<Snow::RectTransform>())
                rect->SetAnchoredPosition(Vector2(0.0f, -m_spacing * static_cast<float>(i)));
        }
    }
};

Snow::SceneObject* BuildRankUnit(Snow::Scene& scene)
{
    RectTransform* row =
        Node(scene, "PlayerRankUnit", nullptr, Vector2(0.5f, 1.0f), Vector2(0.0f), Vector2(900.0f, 150.0f));
    PlayerRankUnit* unit = row->GetSceneObject().AddComponent<PlayerRankUnit>();
    RectTransform* content = Stretch(scene, "Root", &row->GetTransform());

    RectTransform* normal = Stretch(scene, "NormalBg", &content->GetTransform());
    AddSprite(*normal, "pill", Color{1.0f, 1.0f, 1.0f, 0.92f});
    RectTransform* player = Stretch(scene, "PlayerBg", &content->GetTransform());
    AddSprite(*player, "pill", Color::FromBytes(255, 222, 110));

    RectTransform* medal = Node(scene, "RankImg", &content->GetTransform(), Vector2(0.0f, 0.5f),
                                Vector2(110.0f, 8.0f), Vector2(112.0f, 128.0f));
    unit->m_rankImg = AddImage(*medal, Color::White());
    RectTransform* place = Node(scene, "RankNum", &content->GetTransform(), Vector2(0.0f, 0.5f),
                                Vector2(110.0f, 0.0f), Vector2(140.0f, 120.0f));
    unit->m_rankNumTxt = AddText(*place, "4.", 64, kInk);
    RectTransform* name = Node(scene, "Name", &content->GetTransform(), Vector2(0.0f, 0.5f),
                               Vector2(480.0f, 0.0f), Vector2(560.0f, 120.0f));
    unit->m_nameTxt = AddText(*name, "", 60, kInk);
    unit->m_nameTxt->SetAlignment(Snow::TextAnchor::MiddleLeft);

    unit->m_normalBg = &normal->GetSceneObject();
    unit->m_playerBg = &player->GetSceneObject();
    unit->m_root = &content->GetTransform();
    return &row->GetSceneObject();
}

Snow::SceneObject* BuildEndUI(Snow::Scene& scene)
{
    RectTransform* root = Stretch(scene, "RunnerIOEndUI", nullptr);
    RunnerIOEndUI* ui = root->GetSceneObject().AddComponent<RunnerIOEndUI>();
    AddImage(*root, Color{0.04f, 0.08f, 0.18f, 0.55f}, true);
    AddText(*Node(scene, "Title", &root->GetTransform(), Vector2(0.5f, 1.0f), Vector2(0.0f, -300.0f),
                  Vector2(900.0f, 160.0f)),
            "RACE RESULTS", 96, Color::White());

    RectTransform* rows = Node(scene, "Units", &root->GetTransform(), Vector2(0.5f, 1.0f),
                               Vector2(0.0f, -520.0f), Vector2(900.0f, 10.0f));
    rows->GetSceneObject().AddComponent<RowStack>();
    // The row template stays switched off inside the screen; the copies are what show.
    Snow::SceneObject* unit = scene.Instantiate("UI/PlayerRankUnit", &root->GetTransform());
    unit->SetActive(false);

    Snow::Button* cont = AddLabelledButton(scene, root->GetTransform(), "CONTINUE", Vector2(0.0f, -640.0f));
    cont->onClick.AddListener([ui] { ui->OnClickContinue(); });

    ui->m_unit = unit->GetComponent<PlayerRankUnit>();
    ui->m_unitRoot = &rows->GetTransform();
    ui->m_continueBtn = cont;
    return &root->GetSceneObject();
}

Snow::SceneObject* BuildStartUI(Snow::Scene& scene)
{
    RectTransform* root = Stretch(scene, "RunnerIOStartUI", nullptr);
    RunnerIOStartUI* ui = root->GetSceneObject().AddComponent<RunnerIOStartUI>();
    AddText(*Node(scene, "Title", &root->GetTransform(), Vector2(0.5f, 1.0f), Vector2(0.0f, -360.0f),
                  Vector2(1000.0f, 160.0f)),
            "RACE THE RIVALS", 100, Color::White());
    AddText(*Node(scene, "Prompt", &root->GetTransform(), Vector2(0.5f), Vector2(0.0f, 260.0f),
                  Vector2(900.0f, 90.0f)),
            "YOUR NAME", 54, Color::White());

    RectTransform* field = Node(scene, "NameInput", &root->GetTransform(), Vector2(0.5f),
                                Vector2(0.0f, 120.0f), Vector2(760.0f, 150.0f));
    AddSprite(*field, "pill", Color{1.0f, 1.0f, 1.0f, 0.95f}, true);
    Snow::InputField* input = field->GetSceneObject().AddComponent<Snow::InputField>();
    input->SetCharacterLimit(14);
    Snow::Text* shown = AddText(*Stretch(scene, "Text", &field->GetTransform()), "", 66, kInk);
    input->SetTextComponent(shown);
    input->onEndEdit.AddListener([ui](const std::string&) { ui->OnChangeName(); });

    Snow::Button* start = AddLabelledButton(scene, root->GetTransform(), "START", Vector2(0.0f, -200.0f));
    start->onClick.AddListener([ui] { ui->OnClickStart(); });
    ui->m_nameInput = input;
    return &root->GetSceneObject();
}

// A small world-space canvas with a flag and a name, floating over a racer.
Snow::SceneObject* BuildNameTag(Snow::Scene& scene)
{
    RectTransform* root = RectTransform::Create(scene, "PlayerNameTag");
    root->GetSceneObject().AddComponent<Snow::Canvas>()->SetRenderMode(Snow::RenderMode::WorldSpace);
    root->SetSizeDelta(Vector2(300.0f, 80.0f));
    // 1.35 units wide: five tags side by side fit the width of the view with a gap between them.
    root->GetTransform().SetLocalScale(Vector3(0.0045f));
    PlayerNameUI* tag = root->GetSceneObject().AddComponent<PlayerNameUI>();
    AddSprite(*Stretch(scene, "Bg", &root->GetTransform()), "pill", Color{0.05f, 0.1f, 0.2f, 0.6f});
    RectTransform* flag = Node(scene, "Flag", &root->GetTransform(), Vector2(0.0f, 0.5f),
                               Vector2(58.0f, 0.0f), Vector2(72.0f, 48.0f));
    tag->m_flag = AddImage(*flag, Color::White());
    RectTransform* name = Node(scene, "Name", &root->GetTransform(), Vector2(0.0f, 0.5f),
                               Vector2(190.0f, 0.0f), Vector2(200.0f, 70.0f));
    tag->m_nameTxt = AddText(*name, "", 40, Color::White());
    return &root->GetSceneObject();
}

// Plays the made-up race: the name screen's start brings the results, their continue brings the name
// screen back.
class RankingDemo : public Snow::Component
{
public:
    RunnerIOStartUI* m_startUI = nullptr;
    RunnerIOEndUI* m_endUI = nullptr;
    std::vector<PlayerNameUI*> m_tags;
    std::vector<Avatar*> m_racers;

protected:
    void OnStart() override
    {
        PlayerNameMgr* names = Quarn::Singleton<PlayerNameMgr>::Instance();
        names->Init();
        const std::string playerName = Quarn::Singleton<PlayerDataMgr>::Instance()->Name();
        m_rivals = names->PickRivalNames(kRacers - 1, playerName);
        for (size_t i = 0; i < m_tags.size(); ++i) m_tags[i]->Init(TagName(i, playerName));
        // Racers on their skis, not waiting for help: their look is set once they have come to life.
        for (Avatar* racer : m_racers) racer->PlayAnim(PlayerAnim::Ski);

        // The tag under the player's skier follows the name field; a rival who had that name takes another.
        m_listener.ListenForEvent(
            EventId(EGameEventTypes::ON_PLAYER_NAME_CHANGE),
            [this](const std::any&)
            {
                const std::string playerName = Quarn::Singleton<PlayerDataMgr>::Instance()->Name();
                if (std::find(m_rivals.begin(), m_rivals.end(), playerName) != m_rivals.end())
                    m_rivals =
                        Quarn::Singleton<PlayerNameMgr>::Instance()->PickRivalNames(kRacers - 1, playerName);
                for (size_t i = 0; i < m_tags.size(); ++i)
                    m_tags[i]->m_nameTxt->SetText(TagName(i, playerName));
                return Quarn::Event::OptionalEventResult{};
            },
            false, 0);
        m_listener.ListenForEvent(
            EventId(EGameEventTypes::ON_CLICK_RUNNER_START_UI_START),
            [this](const std::any&)
            {
                ShowResults();
                return Quarn::Event::OptionalEventResult{};
            },
            false, 0);
        m_listener.ListenForEvent(
            EventId(EGameEventTypes::ON_CLICK_RUNNER_END_UI_CONTINUE),
            [this](const std::any&)
            {
                m_endUI->GetSceneObject().SetActive(false);
                m_startUI->GetSceneObject().SetActive(true);
                return Quarn::Event::OptionalEventResult{};
            },
            false, 0);
        m_endUI->GetSceneObject().SetActive(false);
    }

    void OnDestroy() override { m_listener.Destroy(); }

private:
    std::string RivalName(size_t i) const { return i < m_rivals.size() ? m_rivals[i] : "Rival"; }
    // The player stands in the middle of the line, the rivals on either side in their order.
    std::string TagName(size_t tag, const std::string& playerName) const
    {
        const size_t player = m_tags.size() / 2;
        return tag == player ? playerName : RivalName(tag < player ? tag : tag - 1);
    }

    void ShowResults()
    {
        // The player finishes somewhere in the field; the rivals fill the other places in name order.
        const int playerPlace = Snow::Random::Range(1, kRacers + 1);
        std::vector<PlayerRankUnitData> datas;
        size_t rival = 0;
        for (int place = 1; place <= kRacers; ++place)
        {
            if (place == playerPlace)
                datas.push_back({place, Quarn::Singleton<PlayerDataMgr>::Instance()->Name(), true});
            else
                datas.push_back({place, RivalName(rival++), false});
        }
        m_endUI->GetSceneObject().SetActive(true);
        m_endUI->Init(datas);
    }

    Quarn::Event::EventListener m_listener;
    std::vector<std::string> m_rivals;
};

Snow::Canvas* CreateCanvas(Snow::Scene& scene)
{
    RectTransform* node = RectTransform::Create(scene, "RankingCanvas");
    Snow::Canvas* canvas = node->GetSceneObject().AddComponent<Snow::Canvas>();
    Snow::CanvasScaler* scaler = node->GetSceneObject().AddComponent<Snow::CanvasScaler>();
    scaler->SetReferenceResolution(Vector2(1080.0f, 1920.0f));
    scaler->SetMatchWidthOrHeight(0.0f);
    return canvas;
}

void CreateCamera(Snow::Scene& scene)
{
    Snow::SceneObject* obj = scene.CreateObject("Main Camera");
    obj->SetTag("MainCamera");
    obj->GetTransform().SetPosition(Vector3(0.0f, 9.0f, 12.0f));
    obj->GetTransform().SetEulerAngles(Vector3(35.0f, 180.0f, 0.0f));
    Snow::Camera* cam = obj->AddComponent<Snow::Camera>();
    cam->SetOrthographic(true);
    cam->SetOrthographicSize(7.0f);
    cam->SetBackgroundColor(Color::FromBytes(196, 222, 246));
    obj->AddComponent<MainCamera>()->m_camera = cam;
}
}  // namespace

void RegisterRankingScene()
{
    ContentRegistry::RegisterTemplate("UI/PlayerRankUnit", BuildRankUnit);
    ContentRegistry::RegisterTemplate("UI/RunnerIOEndUI", BuildEndUI);
    ContentRegistry::RegisterTemplate("UI/RunnerIOStartUI", BuildStartUI);
    ContentRegistry::RegisterTemplate("UI/PlayerNameTag", BuildNameTag);
    ContentRegistry::RegisterScene("Ranking", BuildRankingScene);
}

void BuildRankingScene(Snow::Scene& scene)
{
    CreateCamera(scene);
    AtlasMgr* atlases = scene.CreateObject("AtlasMgr")->AddComponent<AtlasMgr>();
    atlases->FlagAtlas = PaintFlagAtlas();
    atlases->RankIconAtlas = PaintRankIconAtlas();

    Snow::Canvas* canvas = CreateCanvas(scene);
    Snow::Transform& safeArea = AddSafeArea(scene, canvas->GetTransform(), Vector2(1080.0f, 1920.0f));
    RankingDemo* demo = scene.CreateObject("RankingDemo")->AddComponent<RankingDemo>();
    demo->m_startUI = scene.Instantiate("UI/RunnerIOStartUI", &safeArea)->GetComponent<RunnerIOStartUI>();
    demo->m_endUI = scene.Instantiate("UI/RunnerIOEndUI", &safeArea)->GetComponent<RunnerIOEndUI>();

    // Five racers lined up on the snow below the screens, each with its tag; the player in the middle.
    for (int i = 0; i < kRacers; ++i)
    {
        const Vector3 at((static_cast<float>(i) - 2.0f) * kRacerSpacing, 0.0f, kRacersZ);
        Snow::SceneObject* racer = scene.Instantiate("Human");
        if (racer)
        {
            racer->GetTransform().SetPosition(at);
            if (Avatar* avatar = racer->GetComponent<Avatar>())
                demo->m_racers.push_back(avatar);
        }
        Snow::SceneObject* tag =
            scene.Instantiate("UI/PlayerNameTag", racer ? &racer->GetTransform() : nullptr);
        tag->GetTransform().SetLocalPosition(racer ? Vector3(0.0f, 1.8f, 0.0f)
                                                   : at + Vector3(0.0f, 1.8f, 0.0f));
        demo->m_tags.push_back(tag->GetComponent<PlayerNameUI>());
    }
}
