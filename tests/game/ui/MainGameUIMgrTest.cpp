#include "engine/scene/Resources.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "game/ui/MainGameUIMgr.h"
#include "tests/engine/ui/UITestScene.h"

#include <gtest/gtest.h>

using namespace Snow;

namespace
{
class TestWindow : public UIWindow
{
public:
    int created = 0;

protected:
    void OnCreate() override
    {
        UIWindow::OnCreate();
        ++created;
    }
};

const Vector3 kTemplatePos{12.5f, -34.25f, 0.0f};

void RegisterTemplates()
{
    auto window = [](const char* name)
    {
        return [name](Scene& scene)
        {
            RectTransform* root = RectTransform::Create(scene, name);
            root->SetSizeDelta({400, 400});
            root->GetTransform().SetLocalPosition(kTemplatePos);
            root->GetSceneObject().AddComponent<TestWindow>();
            RectTransform* view = RectTransform::Create(scene, "View", &root->GetTransform());
            view->GetSceneObject().AddComponent<RectMask>();
            view->GetSceneObject().AddComponent<ScrollRect>();
            view->GetSceneObject().AddComponent<Image>();
            // Switched off in the template: the window still owns its mask.
            RectTransform* spare = RectTransform::Create(scene, "Spare", &root->GetTransform());
            spare->GetSceneObject().AddComponent<RectMask>();
            spare->GetSceneObject().SetActive(false);
            return &root->GetSceneObject();
        };
    };
    Resources::RegisterTemplate("UI/TestA", window("TestA"));
    Resources::RegisterTemplate("UI/TestB", window("TestB"));
    Resources::RegisterTemplate("UI/NoWindow", [](Scene& scene)
                                { return &RectTransform::Create(scene, "NoWindow")->GetSceneObject(); });
}

class MainGameUIMgrTest : public SnowTest::UITest
{
protected:
    MainGameUIMgrTest()
    {
        RegisterTemplates();
        m_canvas = MakeCanvas("UICanvas");
        m_mgr = GetScene().CreateObject("UIMgr")->AddComponent<MainGameUIMgr>();
        m_mgr->UICavas = m_canvas;
    }

    static void ExpectHidden(UIWindow& w, bool hidden)
    {
        SceneObject& obj = w.GetSceneObject();
        EXPECT_EQ(w.Actived(), !hidden);
        EXPECT_EQ(obj.GetLayer(), Layers::NameToLayer(hidden ? "HideUI" : "UI"));
        EXPECT_EQ(w.GetTransform().LocalPosition(), hidden ? Vector3(5000, 5000, 0) : kTemplatePos);
        std::vector<RectMask*> masks;
        obj.GetComponentsInChildren(masks, true);
        ASSERT_EQ(masks.size(), 2u);
        for (RectMask* m : masks) EXPECT_EQ(m->IsEnabled(), !hidden);
        EXPECT_EQ(obj.GetComponentInChildren<ScrollRect>(true)->IsEnabled(), !hidden);
        // Children keep their own layer; only the root moves.
        EXPECT_EQ(obj.GetTransform().Find("View")->GetSceneObject().GetLayer(), Layers::NameToLayer("UI"));
    }

    Canvas* m_canvas;
    MainGameUIMgr* m_mgr;
};
}  // namespace

TEST_F(MainGameUIMgrTest, ShowingANameTwiceMakesOneWindowAndPutsItBackOnTop)
{
    TestWindow* a = m_mgr->ShowUI<TestWindow>("TestA");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetTransform().GetParent(), &m_canvas->GetTransform());
    TestWindow* b = m_mgr->ShowUI<TestWindow>("TestB");
    EXPECT_EQ(m_canvas->GetTransform().GetChild(1), &b->GetTransform());

    m_mgr->CloseUI("TestA");
    EXPECT_EQ(m_mgr->ShowUI<TestWindow>("TestA"), a);
    EXPECT_EQ(a->created, 1);
    EXPECT_EQ(m_mgr->WindowCount(), 2);
    EXPECT_EQ(m_canvas->GetTransform().GetChild(1), &a->GetTransform());
    ExpectHidden(*a, false);
    // Asking for a component the window does not have answers none, but the window is shown.
    EXPECT_EQ(m_mgr->ShowUI<ScrollRect>("TestB"), nullptr);
    EXPECT_TRUE(b->Actived());
}

TEST_F(MainGameUIMgrTest, AWindowShownHiddenAndShownAgainStandsExactlyWhereItsTemplateHadIt)
{
    TestWindow* w = m_mgr->ShowUI<TestWindow>("TestA");
    ExpectHidden(*w, false);
    RunFrames(2);
    m_mgr->CloseUI("TestA");
    ExpectHidden(*w, true);
    RunFrames(2);
    m_mgr->ShowUI<TestWindow>("TestA");
    RunFrames(2);
    ExpectHidden(*w, false);
}

TEST_F(MainGameUIMgrTest, AWindowShownWhileTheSceneIsStillBeingBuiltStillFindsItsPlace)
{
    TestWindow* w = nullptr;
    {
        Scene::BuildScope building(GetScene());
        w = m_mgr->ShowUI<TestWindow>("TestA");
        ASSERT_NE(w, nullptr);
    }
    // Its creation step ran only now, after the show; the window stays shown where the template had it.
    EXPECT_EQ(w->created, 1);
    ExpectHidden(*w, false);
    m_mgr->CloseUI("TestA");
    m_mgr->ShowUI<TestWindow>("TestA");
    ExpectHidden(*w, false);
}

TEST_F(MainGameUIMgrTest, AHiddenWindowIsNeitherDrawnNorHit)
{
    TestWindow* w = m_mgr->ShowUI<TestWindow>("TestA");
    EXPECT_EQ(m_canvas->BuildDrawList().size(), 1u);
    std::vector<RaycastResult> hits;
    const Rect r = w->GetSceneObject()
                       .GetTransform()
                       .Find("View")
                       ->GetSceneObject()
                       .GetComponent<RectTransform>()
                       ->WorldRect();
    const Vector2 inside(r.x + r.width / 2, r.y + r.height / 2);
    EventSystem::Current().RaycastAll(inside, hits);
    EXPECT_EQ(hits.size(), 1u);

    m_mgr->CloseUI("TestA");
    EXPECT_TRUE(m_canvas->BuildDrawList().empty());
    EventSystem::Current().RaycastAll(inside, hits);
    EXPECT_TRUE(hits.empty());
}

TEST_F(MainGameUIMgrTest, ClosingReportsNamesThatWereNeverShownAndNothingElse)
{
    m_mgr->CloseUI("StartUI");
    EXPECT_TRUE(m_log.Has(LogLevel::Error, "no this ui = StartUI can close"));
    EXPECT_EQ(m_log.Count(LogLevel::Warning), 1);

    m_log.Clear();
    m_mgr->ShowUI<TestWindow>("TestA");
    m_mgr->CloseUI("TestA");
    m_mgr->CloseUI("TestA");
    EXPECT_EQ(m_log.Count(LogLevel::Warning), 0);
    ExpectHidden(*m_mgr->FindUI("TestA"), true);
}

TEST_F(MainGameUIMgrTest, ATemplateWithoutAWindowIsReportedAndLeavesNothingBehind)
{
    EXPECT_EQ(m_mgr->ShowUI<UIWindow>("NoWindow"), nullptr);
    EXPECT_TRUE(m_log.Has(LogLevel::Error, "No UIWindow can get , name = NoWindow"));
    EXPECT_EQ(m_mgr->WindowCount(), 0);

    EXPECT_EQ(m_mgr->ShowUI<UIWindow>("Missing"), nullptr);
    EXPECT_TRUE(
        m_log.Has(LogLevel::Error,
                  "[MainGameUIMgr] - No window template \"UI/Missing\"; \"Missing\" cannot be shown."));

    RunFrames(1);
    std::vector<SceneObject*> roots;
    GetScene().GetRootObjects(roots);
    for (SceneObject* r : roots) EXPECT_NE(r->GetName(), "NoWindow");
}

TEST_F(MainGameUIMgrTest, TheManagerIsFoundAsTheScenesSingleton)
{
    EXPECT_EQ(MainGameUIMgr::Instance(), m_mgr);
}
