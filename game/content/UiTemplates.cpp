#include "game/content/UiTemplates.h"

#include "engine/scene/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flow/Consts.h"
#include "game/flow/LoadingTransitionMgr.h"
#include "game/ui/FinishUI.h"
#include "game/ui/HUD.h"
#include "game/ui/LevelProgressUI.h"
#include "game/ui/StartUI.h"

#include <fmt/format.h>

using Snow::Color;
using Snow::RectTransform;
using Snow::Vector2;

namespace UiParts
{

RectTransform* Node(Snow::Scene& scene, std::string name, Snow::Transform* parent, const Vector2& anchor,
                    const Vector2& pos, const Vector2& size)
{
    RectTransform* rt = RectTransform::Create(scene, std::move(name), parent);
    rt->SetAnchors(anchor, anchor);
    rt->SetPivot(Vector2(0.5f, 0.5f));
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return rt;
}

RectTransform* Stretch(Snow::Scene& scene, std::string name, Snow::Transform* parent)
{
    RectTransform* rt = RectTransform::Create(scene, std::move(name), parent);
    rt->SetAnchors(Vector2(0.0f), Vector2(1.0f));
    rt->SetPivot(Vector2(0.5f, 0.5f));
    rt->SetSizeDelta(Vector2(0.0f));
    rt->SetAnchoredPosition(Vector2(0.0f));
    return rt;
}

Snow::Image* AddImage(RectTransform& node, const Color& color, bool raycastTarget)
{
    Snow::Image* img = node.GetSceneObject().AddComponent<Snow::Image>();
    img->SetColor(color);
    img->SetRaycastTarget(raycastTarget);
    return img;
}

Snow::Text* AddText(RectTransform& node, const std::string& text, int fontSize, const Color& color, bool bold)
{
    Snow::Text* t = node.GetSceneObject().AddComponent<Snow::Text>();
    t->SetText(text);
    t->SetFontSize(fontSize);
    t->SetColor(color);
    t->SetAlignment(Snow::TextAnchor::MiddleCenter);
    t->SetFontStyle(bold ? Snow::FontStyle::Bold : Snow::FontStyle::Normal);
    Snow::Outline* outline = node.GetSceneObject().AddComponent<Snow::Outline>();
    outline->SetEffectColor(Color{0.05f, 0.12f, 0.25f, 0.55f});
    outline->SetEffectDistance(Vector2(2.0f, -2.0f));
    return t;
}

}  // namespace UiParts

using namespace UiParts;

namespace
{
const Color kPanel = Color::FromBytes(255, 255, 255, 235);
const Color kInk = Color::FromBytes(28, 52, 92);
const Color kGold = Color::FromBytes(255, 196, 40);
const Color kGreen = Color::FromBytes(64, 190, 110);
const Color kRed = Color::FromBytes(232, 84, 84);

Snow::Button* AddButton(Snow::Scene& scene, Snow::Transform& parent, const std::string& name,
                        const std::string& label, const Color& color, const Vector2& pos)
{
    RectTransform* node = Node(scene, name, &parent, Vector2(0.5f), pos, Vector2(460.0f, 130.0f));
    AddImage(*node, color, true);
    Snow::Button* button = node->GetSceneObject().AddComponent<Snow::Button>();
    RectTransform* text = Stretch(scene, "Label", &node->GetTransform());
    AddText(*text, label, 58, Color::White());
    return button;
}

Snow::SceneObject* BuildStartUI(Snow::Scene& scene)
{
    RectTransform* root = Stretch(scene, std::string(Consts::UI::StartUI), nullptr);
    StartUI* ui = root->GetSceneObject().AddComponent<StartUI>();

    // The whole screen is the tap control: any touch starts the run.
    RectTransform* tap = Stretch(scene, "TapArea", &root->GetTransform());
    AddImage(*tap, Color{1.0f, 1.0f, 1.0f, 0.004f}, true);
    Snow::Button* button = tap->GetSceneObject().AddComponent<Snow::Button>();
    button->onClick.AddListener([ui] { ui->OnTap(); });

    RectTransform* hint = Node(scene, "Hint", &root->GetTransform(), Vector2(0.5f, 0.0f),
                               Vector2(0.0f, 560.0f), Vector2(900.0f, 100.0f));
    AddText(*hint, "HOLD & DRAG TO STEER", 56, Color::White());

    RectTransform* initPos = Node(scene, "FingerInitPos", &root->GetTransform(), Vector2(0.5f, 0.0f),
                                  Vector2(-220.0f, 380.0f), Vector2(10.0f));
    RectTransform* target = Node(scene, "FingerTarget", &root->GetTransform(), Vector2(0.5f, 0.0f),
                                 Vector2(220.0f, 380.0f), Vector2(10.0f));
    RectTransform* finger = Node(scene, "Finger", &root->GetTransform(), Vector2(0.5f, 0.0f),
                                 Vector2(-220.0f, 380.0f), Vector2(110.0f, 110.0f));
    AddImage(*finger, Color{1.0f, 1.0f, 1.0f, 0.9f});
    RectTransform* tip =
        Node(scene, "Tip", &finger->GetTransform(), Vector2(0.5f), Vector2(0.0f), Vector2(50.0f));
    AddImage(*tip, kGold);

    ui->m_finger = &finger->GetTransform();
    ui->m_fingerInitPos = &initPos->GetTransform();
    ui->m_fingerTarget = &target->GetTransform();
    return &root->GetSceneObject();
}

Snow::SceneObject* BuildFinishUI(Snow::Scene& scene)
{
    RectTransform* root = Stretch(scene, std::string(Consts::UI::FinishUI), nullptr);
    FinishUI* ui = root->GetSceneObject().AddComponent<FinishUI>();
    AddImage(*Stretch(scene, "Dim", &root->GetTransform()), Color{0.04f, 0.08f, 0.18f, 0.45f}, true);

    RectTransform* win = Node(scene, "Win", &root->GetTransform(), Vector2(0.5f), Vector2(0.0f, 80.0f),
                              Vector2(860.0f, 900.0f));
    AddImage(*win, kPanel);
    AddText(*Node(scene, "Title", &win->GetTransform(), Vector2(0.5f, 1.0f), Vector2(0.0f, -120.0f),
                  Vector2(800.0f, 140.0f)),
            "LEVEL COMPLETE!", 78, kInk);
    RectTransform* effect = Node(scene, "VictoryEffect", &win->GetTransform(), Vector2(0.5f),
                                 Vector2(0.0f, 60.0f), Vector2(620.0f, 620.0f));
    AddImage(*effect, Color{1.0f, 0.85f, 0.3f, 0.35f});
    RectTransform* coins = Node(scene, "CoinGroup", &win->GetTransform(), Vector2(0.5f), Vector2(0.0f, 40.0f),
                                Vector2(600.0f, 180.0f));
    Snow::CanvasGroup* coinGroup = coins->GetSceneObject().AddComponent<Snow::CanvasGroup>();
    AddImage(
        *Node(scene, "Coin", &coins->GetTransform(), Vector2(0.5f), Vector2(-200.0f, 0.0f), Vector2(120.0f)),
        kGold);
    Snow::Text* coinTxt = AddText(*Node(scene, "CoinTxt", &coins->GetTransform(), Vector2(0.5f),
                                        Vector2(60.0f, 0.0f), Vector2(400.0f, 160.0f)),
                                  "0", 110, kGold);
    Snow::Button* next =
        AddButton(scene, win->GetTransform(), "Continue", "CONTINUE", kGreen, Vector2(0.0f, -300.0f));
    next->onClick.AddListener([ui] { ui->OnClickNext(); });

    RectTransform* lose = Node(scene, "Lose", &root->GetTransform(), Vector2(0.5f), Vector2(0.0f, 80.0f),
                               Vector2(860.0f, 760.0f));
    AddImage(*lose, kPanel);
    AddText(*Node(scene, "Title", &lose->GetTransform(), Vector2(0.5f, 1.0f), Vector2(0.0f, -130.0f),
                  Vector2(800.0f, 140.0f)),
            "OUT OF SKIERS!", 78, kRed);
    RectTransform* clickImg = Node(scene, "ClickImg", &lose->GetTransform(), Vector2(0.5f),
                                   Vector2(0.0f, 20.0f), Vector2(300.0f, 300.0f));
    Snow::CanvasGroup* loseClickImg = clickImg->GetSceneObject().AddComponent<Snow::CanvasGroup>();
    AddImage(*clickImg, Color{0.6f, 0.75f, 0.95f, 0.6f});
    Snow::Button* retry =
        AddButton(scene, lose->GetTransform(), "TryAgain", "TRY AGAIN", kRed, Vector2(0.0f, -250.0f));
    retry->onClick.AddListener([ui] { ui->OnClickTryAgain(); });

    ui->m_win = &win->GetSceneObject();
    ui->m_coinGroup = coinGroup;
    ui->m_coinTxt = coinTxt;
    ui->m_victoryEffect = &effect->GetSceneObject();
    ui->m_clickContinue = next;
    ui->m_loseWin = &lose->GetSceneObject();
    ui->m_loseTryAgain = retry;
    ui->m_loseClickImg = loseClickImg;
    // Both panels wait hidden until Init picks one.
    win->GetSceneObject().SetActive(false);
    lose->GetSceneObject().SetActive(false);
    return &root->GetSceneObject();
}

Snow::SceneObject* BuildLevelProgressUI(Snow::Scene& scene)
{
    RectTransform* root = Stretch(scene, std::string(Consts::UI::LevelProgressUI), nullptr);
    LevelProgressUI* ui = root->GetSceneObject().AddComponent<LevelProgressUI>();

    const Vector2 top(0.5f, 1.0f);
    const Vector2 rest(0.0f, -170.0f);
    RectTransform* initBarPos = Node(scene, "InitBarPos", &root->GetTransform(), top, rest, Vector2(10.0f));
    RectTransform* panel = Node(scene, "Root", &root->GetTransform(), top, rest, Vector2(560.0f, 120.0f));
    Snow::Transform& p = panel->GetTransform();

    RectTransform* prev =
        Node(scene, "PreviousLevel", &p, Vector2(0.5f), Vector2(-215.0f, 0.0f), Vector2(96.0f));
    Snow::Image* prevImg = AddImage(*prev, kGreen);
    Snow::Text* prevTxt = AddText(*Stretch(scene, "Txt", &prev->GetTransform()), "1", 52, Color::White());

    RectTransform* next = Node(scene, "NextLevel", &p, Vector2(0.5f), Vector2(215.0f, 0.0f), Vector2(96.0f));
    AddImage(*next, Color{1.0f, 1.0f, 1.0f, 0.85f});
    RectTransform* reach = Stretch(scene, "Reached", &next->GetTransform());
    Snow::Image* reachImg = AddImage(*reach, kGreen);
    Snow::Text* nextTxt = AddText(*Stretch(scene, "Txt", &next->GetTransform()), "2", 52, kInk);

    AddImage(*Node(scene, "BarBg", &p, Vector2(0.5f), Vector2(0.0f), Vector2(300.0f, 30.0f)),
             Color{0.1f, 0.18f, 0.32f, 0.35f});
    RectTransform* barNode = Node(scene, "Bar", &p, Vector2(0.5f), Vector2(0.0f), Vector2(300.0f, 30.0f));
    Snow::Image* bar = AddImage(*barNode, kGreen);
    bar->SetType(Snow::Image::Type::Filled);
    bar->SetFillOrigin(Snow::Image::FillOrigin::Left);

    RectTransform* icon =
        Node(scene, "ProgressIcon", &p, Vector2(0.5f), Vector2(-140.0f, 62.0f), Vector2(90.0f, 54.0f));
    Snow::Image* iconImg = AddImage(*icon, kInk);
    Snow::Text* progressTxt =
        AddText(*Stretch(scene, "Txt", &icon->GetTransform()), "0%", 34, Color::White());

    ui->m_root = &p;
    ui->m_previousLevelTxt = prevTxt;
    ui->m_nextLevelTxt = nextTxt;
    ui->m_progressBar = bar;
    ui->m_nextLevelReachImg = reachImg;
    ui->m_progressIconRoot = &icon->GetTransform();
    ui->m_progressTxt = progressTxt;
    ui->m_initBarPos = &initBarPos->GetTransform();
    ui->m_changeColorImgs = {prevImg, bar, reachImg};
    ui->m_changeDirectorColorImgs = {iconImg};
    return &root->GetSceneObject();
}
}  // namespace

void RegisterWindowTemplates()
{
    Snow::Resources::RegisterTemplate(fmt::format("UI/{0}", Consts::UI::StartUI), BuildStartUI);
    Snow::Resources::RegisterTemplate(fmt::format("UI/{0}", Consts::UI::FinishUI), BuildFinishUI);
    Snow::Resources::RegisterTemplate(fmt::format("UI/{0}", Consts::UI::LevelProgressUI),
                                      BuildLevelProgressUI);
}

LoadingTransitionMgr* CreateFadeOverlay(Snow::Scene& scene, std::string name)
{
    Snow::SceneObject* obj = scene.CreateObject(std::move(name));
    LoadingTransitionMgr* mgr = obj->AddComponent<LoadingTransitionMgr>();
    RectTransform* canvasNode = Stretch(scene, "FadeCanvas", &obj->GetTransform());
    Snow::Canvas* canvas = canvasNode->GetSceneObject().AddComponent<Snow::Canvas>();
    // Above every other canvas: the overlay hides whatever is rebuilt under it.
    canvas->SetSortingOrder(1000);
    RectTransform* bg = Stretch(scene, "Bg", &canvasNode->GetTransform());
    mgr->m_bg = AddImage(*bg, Color::Black(), true);
    mgr->m_bgRoot = bg->GetSceneObject().AddComponent<Snow::CanvasGroup>();
    mgr->m_uiRoot = &canvasNode->GetSceneObject();
    canvasNode->GetSceneObject().SetActive(false);
    return mgr;
}

HUD* CreateHUD(Snow::Scene& scene, Snow::Transform& canvas)
{
    RectTransform* root = Stretch(scene, "HUD", &canvas);
    HUD* hud = root->GetSceneObject().AddComponent<HUD>();
    const Vector2 topLeft(0.0f, 1.0f);
    const Vector2 topRight(1.0f, 1.0f);

    // Each text carries its icon or label as children, so switching the text off hides them too.
    RectTransform* coin = Node(scene, "CoinTxt", &root->GetTransform(), topRight, Vector2(-170.0f, -70.0f),
                               Vector2(260.0f, 90.0f));
    hud->m_coinTxt = AddText(*coin, "0", 56, Color::White());
    AddImage(*Node(scene, "Icon", &coin->GetTransform(), Vector2(0.0f, 0.5f), Vector2(-30.0f, 0.0f),
                   Vector2(64.0f)),
             kGold);

    RectTransform* best = Node(scene, "HighScoreTxt", &root->GetTransform(), topLeft, Vector2(170.0f, -70.0f),
                               Vector2(260.0f, 90.0f));
    hud->m_highScoreTxt = AddText(*best, "0", 56, Color::White());
    AddText(*Node(scene, "Label", &best->GetTransform(), Vector2(0.5f, 0.0f), Vector2(0.0f, -14.0f),
                  Vector2(260.0f, 40.0f)),
            "BEST", 30, Color::White());

    RectTransform* score = Node(scene, "ScoreTxt", &root->GetTransform(), Vector2(0.5f, 1.0f),
                                Vector2(0.0f, -330.0f), Vector2(600.0f, 140.0f));
    hud->m_scoreTxt = AddText(*score, "0", 110, Color::White());
    return hud;
}
