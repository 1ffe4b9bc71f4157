#include "game/content/ContentRegistry.h"
#include "game/content/UiTemplates.h"

#include "game/content/ShopTemplate.h"
#include "game/content/UiAtlas.h"

#include "engine/scene/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "game/base/Consts.h"
#include "game/flow/LoadingTransitionMgr.h"
#include "game/ui/CanvasHelper.h"
#include "game/ui/FinishUI.h"
#include "game/ui/HUD.h"
#include "game/ui/LevelProgressUI.h"
#include "game/ui/SafeAreaFit.h"
#include "game/ui/StartUI.h"

#include <fmt/format.h>

#include <array>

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

Snow::Image* AddSprite(RectTransform& node, std::string_view sprite, const Color& color, bool raycastTarget)
{
    Snow::Image* img = AddImage(node, color, raycastTarget);
    img->SetSprite(UiSprite(sprite));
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

Snow::Button* AddButton(Snow::Scene& scene, Snow::Transform& parent, const std::string& name,
                        const std::string& label, const Color& color, const Vector2& pos,
                        const Vector2& size)
{
    RectTransform* node = Node(scene, name, &parent, Vector2(0.5f), pos, size);
    AddSprite(*node, "pill", color, true);
    Snow::Button* button = node->GetSceneObject().AddComponent<Snow::Button>();
    AddText(*Stretch(scene, "Label", &node->GetTransform()), label, 64, Color::White());
    return button;
}

}  // namespace UiParts

using namespace UiParts;

namespace
{
const Color kDim = Color{0.04f, 0.08f, 0.18f, 0.55f};
// The finger's track reads on bright snow as a soft shadow.
const Color kTrack = Color{0.08f, 0.16f, 0.3f, 0.22f};
const Color kBarTint = Color{0.08f, 0.16f, 0.3f, 0.4f};

// Big numbers over bright snow: a dark outline and a drop shadow keep them readable anywhere.
Snow::Text* AddHeadline(RectTransform& node, const std::string& text, int fontSize, const Color& color)
{
    Snow::Text* t = AddText(node, text, fontSize, color);
    Snow::Shadow* shadow = node.GetSceneObject().AddComponent<Snow::Shadow>();
    shadow->SetEffectColor(Color{0.02f, 0.06f, 0.16f, 0.45f});
    shadow->SetEffectDistance(Vector2(0.0f, -6.0f));
    return t;
}

// The node a window's content goes under: kept on the screen's safe area, while the window's root, and a
// background on it, fill the whole screen.
Snow::Transform& SafeContent(Snow::Scene& scene, RectTransform& windowRoot)
{
    RectTransform* content = Stretch(scene, "SafeArea", &windowRoot.GetTransform());
    content->GetSceneObject().AddComponent<SafeAreaFit>();
    return content->GetTransform();
}

// A ribbon across the top of a panel, with the panel's title on it.
void AddRibbon(Snow::Scene& scene, Snow::Transform& panel, const std::string& title, const Color& color)
{
    RectTransform* ribbon =
        Node(scene, "Ribbon", &panel, Vector2(0.5f, 1.0f), Vector2(0.0f, 0.0f), Vector2(760.0f, 150.0f));
    AddSprite(*ribbon, "pill", color);
    AddText(*Stretch(scene, "Title", &ribbon->GetTransform()), title, 70, Color::White());
}

Snow::SceneObject* BuildStartUI(Snow::Scene& scene)
{
    RectTransform* root = Stretch(scene, std::string(Consts::UI::StartUI), nullptr);
    StartUI* ui = root->GetSceneObject().AddComponent<StartUI>();

    // The whole screen is the tap control, and it acts on the touch going down: the press that starts the
    // run is the one the player holds and drags to steer.
    RectTransform* tap = Stretch(scene, "TapArea", &root->GetTransform());
    AddImage(*tap, Color{1.0f, 1.0f, 1.0f, 0.004f}, true);
    Snow::EventTrigger* trigger = tap->GetSceneObject().AddComponent<Snow::EventTrigger>();
    trigger->AddTrigger(Snow::EventTriggerType::PointerDown, [ui](Snow::BaseEventData&) { ui->OnTap(); });

    Snow::Transform& content = SafeContent(scene, *root);
    const Vector2 bottom(0.5f, 0.0f);
    AddHeadline(*Node(scene, "Hint", &content, bottom, Vector2(0.0f, 600.0f), Vector2(1000.0f, 110.0f)),
                "HOLD & DRAG TO STEER", 62, Color::White());

    // The finger slides along a track between the two markers, its tip on the track.
    const float trackY = 420.0f;
    const float reach = 230.0f;
    AddSprite(
        *Node(scene, "Track", &content, bottom, Vector2(0.0f, trackY), Vector2(2.0f * reach + 40.0f, 24.0f)),
        "pill", kTrack);
    for (float side : {-1.0f, 1.0f})
        AddSprite(*Node(scene, side < 0.0f ? "TrackLeft" : "TrackRight", &content, bottom,
                        Vector2(side * (reach + 20.0f), trackY), Vector2(44.0f)),
                  "disc", Color{0.08f, 0.16f, 0.3f, 0.35f});
    RectTransform* initPos =
        Node(scene, "FingerInitPos", &content, bottom, Vector2(-reach, trackY - 80.0f), Vector2(10.0f));
    RectTransform* target =
        Node(scene, "FingerTarget", &content, bottom, Vector2(reach, trackY - 80.0f), Vector2(10.0f));
    RectTransform* finger =
        Node(scene, "Finger", &content, bottom, Vector2(-reach, trackY - 80.0f), Vector2(128.0f, 176.0f));
    AddSprite(*finger, "finger", Color::White());

    // In the lower corner, clear of the tap that starts the run (the middle of the screen) and of the
    // hint, and under the shop's own panel once the shop is open.
    ui->m_shop = AddButton(scene, root->GetTransform(), "Shop", "SHOP", kSky, Vector2(340.0f, -820.0f),
                           Vector2(300.0f, 130.0f));
    ui->m_shop->onClick.AddListener([ui] { ui->OnClickShop(); });

    ui->m_finger = &finger->GetTransform();
    ui->m_fingerInitPos = &initPos->GetTransform();
    ui->m_fingerTarget = &target->GetTransform();
    return &root->GetSceneObject();
}

// The glow and the stars that light up behind and above the win panel; the stars go into `stars`, left to
// right, for the finish screen to light as many as the run earned.
Snow::SceneObject* BuildVictoryEffect(Snow::Scene& scene, Snow::Transform& parent, const Vector2& at,
                                      std::array<Snow::Image*, 3>& stars)
{
    RectTransform* effect = Node(scene, "VictoryEffect", &parent, Vector2(0.5f), at, Vector2(10.0f));
    AddSprite(
        *Node(scene, "Glow", &effect->GetTransform(), Vector2(0.5f), Vector2(0.0f, 120.0f), Vector2(1300.0f)),
        "glow", Color{1.0f, 0.86f, 0.35f, 0.75f});
    const struct
    {
        float x, y, size, tilt;
    } places[] = {
        {-240.0f, 560.0f, 150.0f, 12.0f}, {0.0f, 610.0f, 200.0f, 0.0f}, {240.0f, 560.0f, 150.0f, -12.0f}};
    for (size_t i = 0; i < stars.size(); ++i)
    {
        const auto& s = places[i];
        RectTransform* star =
            Node(scene, "Star", &effect->GetTransform(), Vector2(0.5f), Vector2(s.x, s.y), Vector2(s.size));
        star->GetTransform().SetLocalEulerAngles(Snow::Vector3(0.0f, 0.0f, s.tilt));
        stars[i] = AddSprite(*star, "star", kGold);
    }
    return &effect->GetSceneObject();
}

Snow::SceneObject* BuildFinishUI(Snow::Scene& scene)
{
    RectTransform* root = Stretch(scene, std::string(Consts::UI::FinishUI), nullptr);
    FinishUI* ui = root->GetSceneObject().AddComponent<FinishUI>();
    AddImage(*Stretch(scene, "Dim", &root->GetTransform()), kDim, true);
    Snow::Transform& content = SafeContent(scene, *root);
    const Vector2 panelAt(0.0f, 40.0f);
    Snow::SceneObject* effect = BuildVictoryEffect(scene, content, panelAt, ui->m_stars);
    ui->m_starLit = kGold;
    // An unearned star stays as a faint slate outline of one, so the card shows what was left to win.
    ui->m_starDim = Color{0.36f, 0.42f, 0.55f, 0.85f};

    // Win: the reward counted up beside a coin, and the button that banks it.
    RectTransform* win = Node(scene, "Win", &content, Vector2(0.5f), panelAt, Vector2(860.0f, 880.0f));
    AddSprite(*win, "panel", Color::White());
    AddRibbon(scene, win->GetTransform(), "LEVEL COMPLETE!", kGreen);
    AddText(*Node(scene, "Reward", &win->GetTransform(), Vector2(0.5f), Vector2(0.0f, 200.0f),
                  Vector2(700.0f, 90.0f)),
            "REWARD", 52, kInk);
    RectTransform* coins = Node(scene, "CoinGroup", &win->GetTransform(), Vector2(0.5f), Vector2(0.0f, 40.0f),
                                Vector2(700.0f, 200.0f));
    Snow::CanvasGroup* coinGroup = coins->GetSceneObject().AddComponent<Snow::CanvasGroup>();
    AddSprite(
        *Node(scene, "Coin", &coins->GetTransform(), Vector2(0.5f), Vector2(-250.0f, 0.0f), Vector2(140.0f)),
        "coin", Color::White());
    RectTransform* coinTxtNode = Node(scene, "CoinTxt", &coins->GetTransform(), Vector2(0.5f),
                                      Vector2(70.0f, 0.0f), Vector2(480.0f, 180.0f));
    Snow::Text* coinTxt = AddText(*coinTxtNode, "0", 130, kGold);
    coinTxt->SetAlignment(Snow::TextAnchor::MiddleLeft);
    Snow::Button* next =
        AddButton(scene, win->GetTransform(), "Continue", "CONTINUE", kGreen, Vector2(0.0f, -260.0f));
    next->onClick.AddListener([ui] { ui->OnClickNext(); });

    // Lose: a restart sign and the button that tries the same slope again.
    RectTransform* lose = Node(scene, "Lose", &content, Vector2(0.5f), panelAt, Vector2(860.0f, 780.0f));
    AddSprite(*lose, "panel", Color::White());
    AddRibbon(scene, lose->GetTransform(), "OUT OF SKIERS!", kRed);
    // How far the run got: the share of the slope in the ring, the score under it. The figure is sized so
    // that "100%" still stands inside the ring.
    RectTransform* clickImg =
        Node(scene, "ClickImg", &lose->GetTransform(), Vector2(0.5f), Vector2(0.0f, 120.0f), Vector2(260.0f));
    Snow::CanvasGroup* loseClickImg = clickImg->GetSceneObject().AddComponent<Snow::CanvasGroup>();
    AddSprite(*clickImg, "ring", kSky);
    Snow::Text* distance =
        AddText(*Stretch(scene, "Distance", &clickImg->GetTransform()), "0%", 64, kSky);
    AddText(*Node(scene, "OfTheSlope", &lose->GetTransform(), Vector2(0.5f), Vector2(0.0f, -30.0f),
                  Vector2(760.0f, 60.0f)),
            "of the slope skied", 42, kInk, false);
    Snow::Text* score = AddText(*Node(scene, "Score", &lose->GetTransform(), Vector2(0.5f),
                                      Vector2(0.0f, -110.0f), Vector2(760.0f, 80.0f)),
                                "SCORE 0", 58, kInk);
    Snow::Button* retry =
        AddButton(scene, lose->GetTransform(), "TryAgain", "TRY AGAIN", kRed, Vector2(0.0f, -250.0f));
    retry->onClick.AddListener([ui] { ui->OnClickTryAgain(); });

    // Below either panel: the level just played, once more from its start.
    Snow::Button* watch =
        AddButton(scene, content, "WatchReplay", "WATCH REPLAY", kSky, Vector2(0.0f, -590.0f));
    // A second choice, so a smaller word than the panel's own button, and on one line.
    if (Snow::Text* label = watch->GetSceneObject().GetComponentInChildren<Snow::Text>())
        label->SetFontSize(50);
    watch->onClick.AddListener([ui] { ui->OnClickWatchReplay(); });
    ui->m_shop = AddButton(scene, root->GetTransform(), "Shop", "SHOP", kGold, Vector2(0.0f, -770.0f),
                           Vector2(360.0f, 130.0f));
    ui->m_shop->onClick.AddListener([ui] { ui->OnClickShop(); });

    ui->m_win = &win->GetSceneObject();
    ui->m_coinGroup = coinGroup;
    ui->m_coinTxt = coinTxt;
    ui->m_victoryEffect = effect;
    ui->m_clickContinue = next;
    ui->m_loseWin = &lose->GetSceneObject();
    ui->m_loseTryAgain = retry;
    ui->m_loseClickImg = loseClickImg;
    ui->m_watchReplay = watch;
    ui->m_loseScoreTxt = score;
    ui->m_loseDistanceTxt = distance;
    // Everything waits hidden until Init picks a panel.
    watch->GetSceneObject().SetActive(false);
    effect->SetActive(false);
    win->GetSceneObject().SetActive(false);
    lose->GetSceneObject().SetActive(false);
    return &root->GetSceneObject();
}

Snow::SceneObject* BuildLevelProgressUI(Snow::Scene& scene)
{
    RectTransform* root = Stretch(scene, std::string(Consts::UI::LevelProgressUI), nullptr);
    LevelProgressUI* ui = root->GetSceneObject().AddComponent<LevelProgressUI>();

    Snow::Transform& content = SafeContent(scene, *root);
    const Vector2 top(0.5f, 1.0f);
    // The HUD's one row: the bar, its marker above it, all within the top 10 % of the screen.
    const Vector2 rest(0.0f, -124.0f);
    RectTransform* initBarPos = Node(scene, "InitBarPos", &content, top, rest, Vector2(10.0f));
    RectTransform* panel = Node(scene, "Root", &content, top, rest, Vector2(620.0f, 130.0f));
    Snow::Transform& p = panel->GetTransform();

    // The marker's place is 300 x progress - 140 in the panel, so the bar runs from -140 to 160.
    const float barCentre = 10.0f;
    const float barWidth = static_cast<float>(ui->m_progressBarImgWidth);
    RectTransform* prev =
        Node(scene, "PreviousLevel", &p, Vector2(0.5f), Vector2(-225.0f, 0.0f), Vector2(104.0f));
    Snow::Image* prevImg = AddSprite(*prev, "disc", kGreen);
    Snow::Text* prevTxt = AddText(*Stretch(scene, "Txt", &prev->GetTransform()), "1", 54, Color::White());

    RectTransform* next = Node(scene, "NextLevel", &p, Vector2(0.5f), Vector2(245.0f, 0.0f), Vector2(104.0f));
    // The next level's number is always white (the badge only lights up behind it), so it sits on the
    // bar's dark tint until the level is completed.
    AddSprite(*next, "disc", kBarTint);
    AddSprite(*Stretch(scene, "Ring", &next->GetTransform()), "ring", Color{1.0f, 1.0f, 1.0f, 0.8f});
    Snow::Image* reachImg = AddSprite(*Stretch(scene, "Reached", &next->GetTransform()), "disc", kGreen);
    Snow::Text* nextTxt = AddText(*Stretch(scene, "Txt", &next->GetTransform()), "2", 54, Color::White());

    AddSprite(
        *Node(scene, "BarBg", &p, Vector2(0.5f), Vector2(barCentre, 0.0f), Vector2(barWidth + 16.0f, 44.0f)),
        "pill", kBarTint);
    RectTransform* barNode =
        Node(scene, "Bar", &p, Vector2(0.5f), Vector2(barCentre, 0.0f), Vector2(barWidth, 30.0f));
    Snow::Image* bar = AddSprite(*barNode, "pill", kGreen);
    bar->SetType(Snow::Image::Type::Filled);
    bar->SetFillOrigin(Snow::Image::FillOrigin::Left);

    RectTransform* icon =
        Node(scene, "ProgressIcon", &p, Vector2(0.5f), Vector2(-140.0f, 74.0f), Vector2(104.0f, 82.0f));
    Snow::Image* iconImg = AddSprite(*icon, "marker", kInk);
    RectTransform* pct = Node(scene, "Txt", &icon->GetTransform(), Vector2(0.5f), Vector2(0.0f, 10.0f),
                              Vector2(104.0f, 60.0f));
    Snow::Text* progressTxt = AddText(*pct, "0%", 38, Color::White());

    ui->m_root = &p;
    ui->m_previousLevelTxt = prevTxt;
    ui->m_nextLevelTxt = nextTxt;
    ui->m_progressBar = bar;
    ui->m_nextLevelReachImg = reachImg;
    ui->m_progressIconRoot = &icon->GetTransform();
    ui->m_progressTxt = progressTxt;
    ui->m_initBarPos = &initBarPos->GetTransform();
    // The level badges and the bar wear the theme's bar colour, the marker its director colour.
    ui->m_changeColorImgs = {prevImg, bar, reachImg};
    ui->m_changeDirectorColorImgs = {iconImg};
    return &root->GetSceneObject();
}
}  // namespace

void RegisterWindowTemplates()
{
    ContentRegistry::RegisterTemplate(fmt::format("UI/{0}", Consts::UI::StartUI), BuildStartUI);
    ContentRegistry::RegisterTemplate(fmt::format("UI/{0}", Consts::UI::FinishUI), BuildFinishUI);
    ContentRegistry::RegisterTemplate(fmt::format("UI/{0}", Consts::UI::LevelProgressUI),
                                      BuildLevelProgressUI);
    RegisterShopTemplate();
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

Snow::Transform& AddSafeArea(Snow::Scene& scene, Snow::Transform& canvas, const Snow::Vector2& reference)
{
    RectTransform* safeArea = Stretch(scene, "SafeArea", &canvas);
    // The helper looks the child up on creation, so the child comes first.
    auto* helper = canvas.GetSceneObject().AddComponent<CanvasHelper>();
    helper->m_resolutionX = reference.x;
    helper->m_resolutionY = reference.y;
    return safeArea->GetTransform();
}

HUD* CreateHUD(Snow::Scene& scene, Snow::Transform& canvas)
{
    RectTransform* root = Stretch(scene, "HUD", &canvas);
    HUD* hud = root->GetSceneObject().AddComponent<HUD>();
    const Vector2 topLeft(0.0f, 1.0f);
    const Vector2 topRight(1.0f, 1.0f);

    // Each text carries its icon or label as children, so switching the text off hides them too. Coins and
    // the best score show only while no crowd runs (start and finish screens), in the corners just above the
    // progress bar's badges, clear of them and of the finish screen's stars.
    RectTransform* coin = Node(scene, "CoinTxt", &root->GetTransform(), topRight, Vector2(-130.0f, -40.0f),
                               Vector2(220.0f, 70.0f));
    hud->m_coinTxt = AddHeadline(*coin, "0", 54, Color::White());
    hud->m_coinTxt->SetAlignment(Snow::TextAnchor::MiddleLeft);
    AddSprite(*Node(scene, "Icon", &coin->GetTransform(), Vector2(0.0f, 0.5f), Vector2(-40.0f, 0.0f),
                    Vector2(60.0f)),
              "coin", Color::White());

    RectTransform* best = Node(scene, "HighScoreTxt", &root->GetTransform(), topLeft, Vector2(196.0f, -40.0f),
                               Vector2(220.0f, 70.0f));
    hud->m_highScoreTxt = AddHeadline(*best, "0", 54, Color::White());
    hud->m_highScoreTxt->SetAlignment(Snow::TextAnchor::MiddleLeft);
    AddSprite(*Node(scene, "Icon", &best->GetTransform(), Vector2(0.0f, 0.5f), Vector2(-40.0f, 2.0f),
                    Vector2(60.0f)),
              "star", kGold);
    AddText(*Node(scene, "Label", &best->GetTransform(), Vector2(0.0f, 0.0f), Vector2(50.0f, -12.0f),
                  Vector2(200.0f, 34.0f)),
            "BEST", 28, Color::White());

    // In play the score stands in the corner beside the progress bar, on its row, so that the whole HUD
    // stays in one row above the crowd. Its row hides under the finish screen.
    RectTransform* scoreRow = Stretch(scene, "ScoreRow", &root->GetTransform());
    RectTransform* score = Node(scene, "ScoreTxt", &scoreRow->GetTransform(), topLeft, Vector2(118.0f, -112.0f),
                                Vector2(220.0f, 100.0f));
    hud->m_scoreTxt = AddHeadline(*score, "0", 76, Color::White());
    AddText(*Node(scene, "Label", &score->GetTransform(), Vector2(0.5f, 0.0f), Vector2(0.0f, -14.0f),
                  Vector2(200.0f, 40.0f)),
            "SCORE", 30, Color::White());
    hud->m_scoreRow = &scoreRow->GetSceneObject();

    // While a replay is shown, a badge under the HUD's row says so: what the player sees is not live play.
    RectTransform* badge = Node(scene, "ReplayBadge", &root->GetTransform(), Vector2(0.5f, 1.0f),
                                Vector2(0.0f, -260.0f), Vector2(360.0f, 96.0f));
    AddSprite(*badge, "pill", kSky);
    AddText(*Stretch(scene, "Label", &badge->GetTransform()), "REPLAY", 56, Color::White());
    badge->GetSceneObject().SetActive(false);
    hud->m_replayBadge = &badge->GetSceneObject();
    return hud;
}
