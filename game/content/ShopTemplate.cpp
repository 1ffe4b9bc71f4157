#include "game/content/ShopTemplate.h"

#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/ContentRegistry.h"
#include "game/content/ObjectTemplates.h"
#include "game/content/UiTemplates.h"
#include "game/ui/GrayoutHelper.h"
#include "game/ui/ShopPreview.h"
#include "game/ui/ShopUI.h"

#include <fmt/format.h>

using namespace UiParts;
using Snow::Color;
using Snow::RectTransform;
using Snow::Vector2;
using Snow::Vector3;

namespace
{
const Color kCard = Color::FromBytes(232, 240, 252);
const Color kDim = Color{0.04f, 0.08f, 0.18f, 0.7f};
const Color kPreviewSky = Color::FromBytes(176, 214, 250);

// Far off the course, below the ground's far end, where no course camera ever looks.
const Vector3 kStage(-400.0f, -60.0f, -400.0f);

// The turning skier and the camera that films it into the preview frame.
ShopPreview* BuildPreview(Snow::Scene& scene)
{
    Snow::SceneObject* stage = scene.CreateObject("ShopStage");
    stage->GetTransform().SetPosition(kStage);
    auto* preview = stage->AddComponent<ShopPreview>();
    Snow::SceneObject* turntable = ObjectTemplateParts::Child(scene, stage->GetTransform(), "Turntable");
    ObjectTemplateParts::BuildSkierFigure(scene, turntable->GetTransform(), preview->m_dress);
    Snow::SceneObject* camObj =
        ObjectTemplateParts::Child(scene, stage->GetTransform(), "PreviewCamera", {0.0f, 1.55f, 2.6f});
    // From a little above and in front, looking back at the skier, as the crowd's own camera sees skiers.
    camObj->GetTransform().SetLocalEulerAngles({18.0f, 180.0f, 0.0f});
    auto* cam = camObj->AddComponent<Snow::Camera>();
    cam->SetOrthographic(false);
    cam->SetFieldOfView(32.0f);
    cam->SetClipPlanes(0.1f, 20.0f);
    cam->SetBackgroundColor(kPreviewSky);
    // Drawn after the course's camera, into its own part of the screen, and only while the shop is up.
    cam->SetDepth(10);
    cam->SetEnabled(false);
    preview->m_camera = cam;
    preview->m_turntable = &turntable->GetTransform();
    preview->m_ownJacket = ObjectTemplateParts::SkierJacket();
    return preview;
}

void AddCard(Snow::Scene& scene, Snow::Transform& grid, ShopUI& ui, int slot)
{
    const int column = slot % ShopUI::kColumns;
    const int row = slot / ShopUI::kColumns;
    const Vector2 at((static_cast<float>(column) - 1.0f) * 320.0f, -100.0f - static_cast<float>(row) * 212.0f);
    ShopUI::Card card;
    RectTransform* selection = Node(scene, fmt::format("Selection{0}", slot), &grid, Vector2(0.5f, 1.0f), at,
                                    Vector2(316.0f, 208.0f));
    card.selection = AddSprite(*selection, "panel", kGold);
    RectTransform* node =
        Node(scene, fmt::format("Card{0}", slot), &grid, Vector2(0.5f, 1.0f), at, Vector2(296.0f, 190.0f));
    AddSprite(*node, "panel", kCard, true);
    card.button = node->GetSceneObject().AddComponent<Snow::Button>();
    Snow::Transform& t = node->GetTransform();
    // A tiny skier in the outfit's colours: headgear over jacket over trousers.
    card.swatch[2] = AddSprite(*Node(scene, "Hat", &t, Vector2(0.0f, 0.5f), Vector2(62.0f, 44.0f), Vector2(46.0f)),
                               "disc", Color::White());
    card.swatch[0] = AddSprite(*Node(scene, "Jacket", &t, Vector2(0.0f, 0.5f), Vector2(62.0f, 0.0f),
                                     Vector2(64.0f, 50.0f)),
                               "pill", Color::White());
    card.swatch[1] = AddSprite(*Node(scene, "Trousers", &t, Vector2(0.0f, 0.5f), Vector2(62.0f, -44.0f),
                                     Vector2(48.0f, 40.0f)),
                               "pill", Color::White());
    card.name = AddText(*Node(scene, "Name", &t, Vector2(0.5f), Vector2(48.0f, 34.0f), Vector2(196.0f, 60.0f)),
                        "", 32, kInk);
    card.price =
        AddText(*Node(scene, "Price", &t, Vector2(0.5f), Vector2(48.0f, -34.0f), Vector2(196.0f, 56.0f)), "", 34,
                kGold);
    card.button->onClick.AddListener([&ui, slot] { ui.Select(ui.Page() * ShopUI::kPerPage + slot); });
    ui.m_cards.push_back(card);
}

Snow::SceneObject* BuildShopUI(Snow::Scene& scene)
{
    RectTransform* root = Stretch(scene, std::string(ShopUI::kName), nullptr);
    ShopUI* ui = root->GetSceneObject().AddComponent<ShopUI>();
    RectTransform* content = Stretch(scene, "Content", &root->GetTransform());
    // Everything stands in one column of 1700 reference pixels, centred in the safe area.
    RectTransform* column =
        Node(scene, "Column", &content->GetTransform(), Vector2(0.5f), Vector2(0.0f), Vector2(1040.0f, 1700.0f));
    Snow::Transform& c = column->GetTransform();
    const Vector2 top(0.5f, 1.0f);
    const Vector2 previewAt(0.0f, -370.0f);
    const Vector2 previewSize(520.0f, 440.0f);
    // The dim darkens the slope around the window and takes every press, so nothing under the shop reacts
    // to one. It is four pieces round the preview frame: the window is drawn over the cameras, and the
    // turning skier must show through undimmed.
    RectTransform* dim = Node(scene, "Dim", &c, top, previewAt, previewSize);
    const float far = 3000.0f;
    const float halfW = 0.5f * previewSize.x, halfH = 0.5f * previewSize.y;
    for (const auto& [name, at, size] :
         {std::tuple{"Above", Vector2(0.0f, halfH + 0.5f * far), Vector2(2.0f * far, far)},
          std::tuple{"Below", Vector2(0.0f, -halfH - 0.5f * far), Vector2(2.0f * far, far)},
          std::tuple{"Left", Vector2(-halfW - 0.5f * far, 0.0f), Vector2(far, previewSize.y)},
          std::tuple{"Right", Vector2(halfW + 0.5f * far, 0.0f), Vector2(far, previewSize.y)}})
        AddImage(*Node(scene, name, &dim->GetTransform(), Vector2(0.5f), at, size), kDim, true);
    AddImage(*Stretch(scene, "Hole", &dim->GetTransform()), Color{1.0f, 1.0f, 1.0f, 0.004f}, true);
    // The panel stops short of the preview: the window is drawn over the cameras, so the preview frame
    // must be left open for the turning skier to show through.
    AddSprite(*Node(scene, "Panel", &c, top, Vector2(0.0f, -1195.0f), Vector2(1040.0f, 1010.0f)), "panel",
              Color::White());

    RectTransform* ribbon = Node(scene, "Ribbon", &c, top, Vector2(0.0f, -10.0f), Vector2(520.0f, 130.0f));
    AddSprite(*ribbon, "pill", kSky);
    AddText(*Stretch(scene, "Title", &ribbon->GetTransform()), "OUTFITS", 66, Color::White());
    ui->m_close = AddButton(scene, c, "Close", "X", kRed, Vector2(-420.0f, 785.0f),
                            Vector2(130.0f, 130.0f));
    // Room for every digit of the balance (the shop is where the exact number matters), on the name's row:
    // the top corners belong to the HUD's pause and sound buttons, which stay over every window.
    RectTransform* coins = Node(scene, "Coins", &c, top, Vector2(370.0f, -640.0f), Vector2(300.0f, 80.0f));
    AddSprite(*Node(scene, "Icon", &coins->GetTransform(), Vector2(0.0f, 0.5f), Vector2(-30.0f, 0.0f),
                    Vector2(64.0f)),
              "coin", Color::White());
    ui->m_coinTxt = AddText(*Stretch(scene, "CoinTxt", &coins->GetTransform()), "0", 50, kGold);
    ui->m_coinTxt->SetAlignment(Snow::TextAnchor::MiddleLeft);

    // The preview frame is left open: the preview camera draws the turning skier inside it.
    ui->m_previewFrame = Node(scene, "Preview", &c, top, previewAt, previewSize);
    for (const auto& [name, at, size] :
         {std::tuple{"Top", Vector2(0.0f, 226.0f), Vector2(540.0f, 14.0f)},
          std::tuple{"Bottom", Vector2(0.0f, -226.0f), Vector2(540.0f, 14.0f)},
          std::tuple{"Left", Vector2(-266.0f, 0.0f), Vector2(14.0f, 466.0f)},
          std::tuple{"Right", Vector2(266.0f, 0.0f), Vector2(14.0f, 466.0f)}})
        AddImage(*Node(scene, name, &ui->m_previewFrame->GetTransform(), Vector2(0.5f), at, size), kSky);
    ui->m_nameTxt = AddText(*Node(scene, "Name", &c, top, Vector2(-170.0f, -640.0f), Vector2(600.0f, 80.0f)), "",
                            56, Color::White());

    RectTransform* grid = Node(scene, "Grid", &c, top, Vector2(0.0f, -1130.0f), Vector2(980.0f, 860.0f));
    for (int slot = 0; slot < ShopUI::kPerPage; ++slot) AddCard(scene, grid->GetTransform(), *ui, slot);

    // The bottom row: the pages either side of the one action.
    const float rowY = -780.0f;
    ui->m_prevPage = AddButton(scene, c, "PrevPage", "<", kSky, Vector2(-400.0f, rowY), Vector2(150.0f, 140.0f));
    ui->m_nextPage = AddButton(scene, c, "NextPage", ">", kSky, Vector2(400.0f, rowY), Vector2(150.0f, 140.0f));
    ui->m_pageTxt = AddText(*Node(scene, "Page", &c, Vector2(0.5f), Vector2(400.0f, rowY + 100.0f),
                                  Vector2(150.0f, 50.0f)),
                            "1/1", 32, kInk);
    ui->m_buy = AddButton(scene, c, "Buy", "BUY", kGreen, Vector2(0.0f, rowY), Vector2(560.0f, 140.0f));
    ui->m_buyTxt = ui->m_buy->GetSceneObject().GetComponentInChildren<Snow::Text>();
    ui->m_buyGray = ui->m_buy->GetSceneObject().AddComponent<GrayoutHelper>();
    ui->m_wear = AddButton(scene, c, "Wear", "WEAR", kSky, Vector2(0.0f, rowY), Vector2(560.0f, 140.0f));
    ui->m_wearTxt = ui->m_wear->GetSceneObject().GetComponentInChildren<Snow::Text>();

    ui->m_content = content;
    ui->m_preview = BuildPreview(scene);
    ui->m_close->onClick.AddListener([ui] { ui->OnClickClose(); });
    ui->m_prevPage->onClick.AddListener([ui] { ui->TurnPage(-1); });
    ui->m_nextPage->onClick.AddListener([ui] { ui->TurnPage(1); });
    ui->m_buy->onClick.AddListener([ui] { ui->OnClickBuy(); });
    ui->m_wear->onClick.AddListener([ui] { ui->OnClickWear(); });
    return &root->GetSceneObject();
}
}  // namespace

void RegisterShopTemplate()
{
    ContentRegistry::RegisterTemplate(fmt::format("UI/{0}", ShopUI::kName), BuildShopUI);
}
