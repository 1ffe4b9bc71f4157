#include "game/content/StartupScene.h"

#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/UiTemplates.h"
#include "game/flow/InitScene.h"
#include "game/flow/QuarnLogo.h"

using Snow::Color;
using Snow::Vector2;
using namespace UiParts;

void BuildStartupScene(Snow::Scene& scene)
{
    const Color background = Color::FromBytes(24, 40, 72);

    Snow::RectTransform* canvasNode = Snow::RectTransform::Create(scene, "LogoCanvas");
    canvasNode->GetSceneObject().AddComponent<Snow::Canvas>();
    Snow::CanvasScaler* scaler = canvasNode->GetSceneObject().AddComponent<Snow::CanvasScaler>();
    scaler->SetReferenceResolution(Vector2(1080.0f, 1920.0f));
    scaler->SetMatchWidthOrHeight(0.0f);

    Snow::RectTransform* bg = Stretch(scene, "Bg", &canvasNode->GetTransform());
    Snow::Image* bgImg = AddImage(*bg, background);

    Snow::RectTransform* logo = Node(scene, "Logo", &bg->GetTransform(), Vector2(0.5f), Vector2(0.0f, 40.0f),
                                     Vector2(640.0f, 220.0f));
    Snow::Image* logoImg = AddImage(*logo, Color{1.0f, 1.0f, 1.0f, 0.0f});
    // Drawn in the background's colour, the lettering shows only where the white logo plate fades in behind
    // it.
    Snow::Text* word =
        Stretch(scene, "Word", &logo->GetTransform())->GetSceneObject().AddComponent<Snow::Text>();
    word->SetText("QUARN");
    word->SetFontSize(150);
    word->SetFontStyle(Snow::FontStyle::Bold);
    word->SetAlignment(Snow::TextAnchor::MiddleCenter);
    word->SetColor(background);
    logo->GetSceneObject().SetActive(false);

    Snow::SceneObject* driver = scene.CreateObject("InitScene");
    Quarn::QuarnLogo* quarnLogo = driver->AddComponent<Quarn::QuarnLogo>();
    quarnLogo->m_logo = logoImg;
    quarnLogo->m_bg = bgImg;
    InitScene* init = driver->AddComponent<InitScene>();
    init->m_logo = quarnLogo;

    CreateFadeOverlay(scene, "LoadingTransition");
}
