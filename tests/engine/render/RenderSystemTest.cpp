#include "engine/render/Camera.h"
#include "engine/render/FrameBuilder.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PngWriter.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/StreamStorage.h"
#include "engine/render/TextMesh.h"
#include "engine/render/UiPainter.h"
#include "engine/scene/Scene.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

namespace SnowTest
{

using namespace Snow;

class RenderSystemTest : public EngineTest
{
protected:
    RenderSystemTest()
    {
        MeshBuilder b;
        b.AddCapsule(0.2f, 1.0f, 8, Color::White());
        m_body = b.Build();
        b.Clear();
        b.AddSphere(0.15f, 8, Color::White());
        m_head = b.Build();
        m_ski = std::make_shared<Material>(ShaderKind::Toon, "Ski");
        m_help = std::make_shared<Material>(ShaderKind::Toon, "Help");
        GetScene().CreateObject("Camera")->AddComponent<Camera>();
    }

    SceneObject* Skier()
    {
        SceneObject* root = GetScene().CreateObject("Human");
        for (auto* mesh : {&m_body, &m_head})
        {
            SceneObject* part = GetScene().CreateObject("Part", &root->GetTransform());
            auto* r = part->AddComponent<MeshRenderer>();
            r->SetMesh(*mesh);
            r->SetMaterial(m_ski);
            r->SetCastBlobShadow(mesh == &m_body);
        }
        return root;
    }

    RenderStats Frame()
    {
        RunFrames(1);
        return GetScene().GetSystem<RenderSystem>().Stats();
    }

    std::shared_ptr<Mesh> m_body, m_head;
    std::shared_ptr<Material> m_ski, m_help;
};

TEST_F(RenderSystemTest, HeadlessRunsUseTheNullBackend)
{
    EXPECT_EQ(GetScene().GetSystem<RenderSystem>().BackendKind(), RenderBackendKind::Null);
    std::vector<Color32> px;
    int w = 0, h = 0;
    EXPECT_FALSE(GetScene().GetSystem<RenderSystem>().ReadPixels(px, w, h));
    EXPECT_FALSE(GetScene().GetSystem<RenderSystem>().SaveScreenshot("/tmp/never.png"));
    EXPECT_EQ(m_log.Count(LogLevel::Error), 1);
}

TEST_F(RenderSystemTest, DrawCallsDoNotGrowWithTheCrowd)
{
    for (int i = 0; i < 30; ++i) Skier();
    const RenderStats few = Frame();
    for (int i = 0; i < 270; ++i) Skier();
    const RenderStats many = Frame();
    EXPECT_EQ(few.instances, 60);
    EXPECT_EQ(many.instances, 600);
    EXPECT_EQ(few.drawCalls, many.drawCalls);
    EXPECT_EQ(many.drawCalls, 3) << "bodies, heads, blob shadows";
}

TEST_F(RenderSystemTest, MaterialSwitchAndActivationMoveRenderersBetweenBatches)
{
    SceneObject* a = Skier();
    SceneObject* b = Skier();
    EXPECT_EQ(Frame().batches, 2);
    auto* body = a->GetTransform().GetChild(0)->GetSceneObject().GetComponent<MeshRenderer>();
    body->SetMaterial(m_help);
    EXPECT_EQ(body->GetMaterial(), m_help);
    RenderStats s = Frame();
    EXPECT_EQ(s.batches, 3);
    EXPECT_EQ(s.instances, 4);
    body->SetMaterial(m_ski);
    b->SetActive(false);
    s = Frame();
    EXPECT_EQ(s.batches, 2);
    EXPECT_EQ(s.instances, 2);
    GetScene().Destroy(a);
    s = Frame();
    s = Frame();
    EXPECT_EQ(s.instances, 0);
    EXPECT_EQ(s.drawCalls, 0);
    b->SetActive(true);
    EXPECT_EQ(Frame().instances, 2);
}

TEST_F(RenderSystemTest, ShadowColourPropertiesRecolourEveryUser)
{
    m_ski->SetColor("_Color", Color::FromBytes(10, 200, 30));
    m_ski->SetColor("_SColor", Color::FromBytes(5, 100, 15));
    SceneObject* s = Skier();
    auto* r = s->GetTransform().GetChild(1)->GetSceneObject().GetComponent<MeshRenderer>();
    EXPECT_EQ(r->GetMaterial()->GetColor("_Color"), Color::FromBytes(10, 200, 30));
    EXPECT_EQ(r->GetMaterial()->ShadowColor(), Color::FromBytes(5, 100, 15));
    EXPECT_EQ(m_ski->GetColor("_Unknown"), Color::White());
    auto copy = m_ski->Clone();
    copy->SetColor("_Color", Color::Black());
    EXPECT_EQ(m_ski->MainColor(), Color::FromBytes(10, 200, 30));
    EXPECT_NE(copy->Id(), m_ski->Id());
}

TEST(Material, ShaderFloatsReadByNameAndByFieldAgreeAndSurviveCloning)
{
    Material m;
    EXPECT_FLOAT_EQ(m.GetFloat("_ShadeThreshold"), 0.56f);
    EXPECT_FLOAT_EQ(m.ShadeSoftness(), 0.08f);
    m.SetFloat("_ShadeThreshold", 0.3f);
    m.SetFloat("_VertexAlphaOnly", 1.0f);
    m.SetFloat("_Other", 2.0f);
    auto copy = m.Clone();
    EXPECT_FLOAT_EQ(copy->ShadeThreshold(), 0.3f);
    EXPECT_FLOAT_EQ(copy->GetFloat("_VertexAlphaOnly"), 1.0f);
    EXPECT_FLOAT_EQ(copy->GetFloat("_Other"), 2.0f);
    EXPECT_FLOAT_EQ(copy->GetFloat("_Missing"), 0.0f);
}

TEST(UiPainter, WrapsWordsThatPassTheRectAndKeepsLineBreaks)
{
    std::vector<std::string_view> lines;
    const float w = GlyphAtlas::Shared().LineWidth("Tap to", 30.0f) + 1.0f;
    UiPainter::WrapLines("Tap to start the run", 30.0f, w, lines);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Tap to");
    UiPainter::WrapLines("one\ntwo", 30.0f, 1000.0f, lines);
    EXPECT_EQ(lines, (std::vector<std::string_view>{"one", "two"}));
    UiPainter::WrapLines("Unbreakable", 30.0f, 5.0f, lines);
    EXPECT_EQ(lines, (std::vector<std::string_view>{"Unbreakable"}));
}

TEST(PngWriter, EncodesImagesAndRefusesWrongSizes)
{
    std::vector<Color32> px(4 * 3, Color32{255, 0, 0, 255});
    const auto png = PngWriter::Encode(4, 3, px, 3);
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png[1], 'P');
    EXPECT_EQ(png[2], 'N');
    EXPECT_EQ(png[3], 'G');
    EXPECT_TRUE(PngWriter::Encode(5, 3, px).empty());
    EXPECT_TRUE(PngWriter::Encode(4, 3, px, 2).empty());
    LogCapture log;
    EXPECT_FALSE(PngWriter::Write("/nonexistent-dir/x.png", 4, 3, px));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

}  // namespace SnowTest

namespace SnowTest
{

using namespace Snow;

class BuiltFrameTest : public EngineTest
{
protected:
    BuiltFrameTest()
    {
        GetScene().CreateObject("Camera")->AddComponent<Camera>();
        GetScene().GetSystem<RenderSystem>().SetBuildWithoutGpu(true);
    }
    RenderSystem& Rs() { return GetScene().GetSystem<RenderSystem>(); }
};

TEST_F(BuiltFrameTest, DynamicMeshesOfOneMaterialMergeIntoOneCall)
{
    auto marks = std::make_shared<Material>(ShaderKind::UnlitTransparent, "Marks");
    std::vector<std::shared_ptr<Mesh>> meshes;
    for (int i = 0; i < 50; ++i)
    {
        auto mesh = std::make_shared<Mesh>();
        mesh->MarkDynamic();
        const Vector3 v[] = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}};
        const std::uint32_t idx[] = {0, 2, 1, 2, 3, 1};
        mesh->SetVertices(v);
        mesh->SetIndices(idx);
        mesh->SetBounds({{0, 0, 0}, {10000, 10000, 10000}});
        meshes.push_back(mesh);
        auto* r = GetScene().CreateObject("Trail")->AddComponent<MeshRenderer>();
        r->SetMesh(mesh);
        r->SetMaterial(marks);
    }
    RunFrames(1);
    EXPECT_EQ(Rs().Stats().drawCalls, 1);
    EXPECT_EQ(Rs().StreamVertexCount(), 50 * 4);
    EXPECT_EQ(Rs().StreamIndexCount(), 50 * 6);
}

// A renderer its owner culled is neither drawn nor shadowed, whether instanced or streamed, until shown.
TEST_F(BuiltFrameTest, CulledRenderersDrawNothingUntilShown)
{
    MeshBuilder b;
    b.AddSphere(0.5f, 8, Color::White());
    auto* body = GetScene().CreateObject("Body")->AddComponent<MeshRenderer>();
    body->SetMesh(b.Build());
    body->SetMaterial(std::make_shared<Material>(ShaderKind::Toon, "Ski"));
    body->SetCastBlobShadow(true);
    body->GetTransform().SetPosition({0.0f, 0.5f, 10.0f});
    auto mark = std::make_shared<Mesh>();
    mark->MarkDynamic();
    const Vector3 v[] = {{0, 0, 10}, {1, 0, 10}, {0, 0, 11}};
    const std::uint32_t idx[] = {0, 2, 1};
    mark->SetVertices(v);
    mark->SetIndices(idx);
    auto* trail = GetScene().CreateObject("Trail")->AddComponent<MeshRenderer>();
    trail->SetMesh(mark);
    trail->SetMaterial(std::make_shared<Material>(ShaderKind::UnlitTransparent, "Marks"));
    RunFrames(1);
    EXPECT_EQ(Rs().Stats().instances, 1);
    EXPECT_EQ(Rs().StreamVertexCount(), 4 + 3) << "the shadow's quad and the mark";
    for (MeshRenderer* r : {body, trail}) r->SetCulled(true);
    RunFrames(1);
    EXPECT_EQ(Rs().Stats().instances, 0);
    EXPECT_EQ(Rs().StreamVertexCount(), 0);
    for (MeshRenderer* r : {body, trail}) r->SetCulled(false);
    RunFrames(1);
    EXPECT_EQ(Rs().Stats().instances, 1);
    EXPECT_EQ(Rs().StreamVertexCount(), 4 + 3);
}

// What a dynamic mesh puts into the stream: a world-space one with every array as it is; a placed, tinted
// one with missing arrays transformed, tinted and filled in; and indices out of range clamped to its base.
TEST_F(BuiltFrameTest, DynamicMeshesStreamTheirVerticesAsPlacedAndTinted)
{
    auto marks = std::make_shared<Material>(ShaderKind::UnlitTransparent, "Marks");
    auto full = std::make_shared<Mesh>();
    full->MarkDynamic();
    const Vector3 v[] = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    const Vector3 n[] = {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}};
    const Color32 c[] = {{10, 20, 30, 40}, {50, 60, 70, 80}, {90, 100, 110, 120}};
    const Vector2 uv[] = {{0, 0}, {1, 0}, {0, 1}};
    const std::uint32_t idx[] = {0, 1, 2};
    full->SetVertices(v);
    full->SetNormals(n);
    full->SetColors(c);
    full->SetUVs(uv);
    full->SetIndices(idx);
    full->SetBounds({{0, 0, 0}, {10000, 10000, 10000}});
    auto sparse = std::make_shared<Mesh>();
    sparse->MarkDynamic();
    const std::uint32_t bad[] = {2, 1, 7};
    sparse->SetVertices(v);
    sparse->SetIndices(bad);
    sparse->SetBounds({{0, 0, 0}, {10000, 10000, 10000}});
    auto* a = GetScene().CreateObject("Full")->AddComponent<MeshRenderer>();
    a->SetMesh(full);
    a->SetMaterial(marks);
    auto* b = GetScene().CreateObject("Sparse")->AddComponent<MeshRenderer>();
    b->SetMesh(sparse);
    b->SetMaterial(marks);
    b->SetTint(Color::FromBytes(255, 0, 128, 255));
    b->GetTransform().SetPosition({0, 0, 5});
    // Out of the scene's own world, into one this test builds from.
    RenderWorld world;
    for (MeshRenderer* r : {a, b})
    {
        r->SetEnabled(false);
        world.Add(*r);
    }
    FrameBuilder builder;
    FrameData frame;
    builder.Build(world, RenderSettings{}, 100, 100, frame);
    ASSERT_EQ(frame.vertices.size(), 6u);
    for (int i = 0; i < 3; ++i)
    {
        const StreamVertex& s = frame.vertices[static_cast<size_t>(i)];
        EXPECT_EQ(s.position, v[i]);
        EXPECT_EQ(s.normal, n[i]);
        EXPECT_EQ(s.color, c[i]);
        EXPECT_EQ(s.uv, uv[i]);
        EXPECT_EQ(s.extra, Color32{});
        const StreamVertex& t = frame.vertices[static_cast<size_t>(3 + i)];
        EXPECT_EQ(t.position, v[i] + Vector3(0, 0, 5));
        EXPECT_EQ(t.normal, Vector3(0, 1, 0));
        EXPECT_EQ(t.color, (Color32{255, 0, 128, 255}));
        EXPECT_EQ(t.uv, Vector2(0.0f));
        EXPECT_EQ(t.extra, Color32{});
    }
    EXPECT_EQ(std::vector<std::uint32_t>(frame.indices.begin(), frame.indices.end()),
              (std::vector<std::uint32_t>{0, 1, 2, 5, 4, 3}));
    for (MeshRenderer* r : {a, b}) world.Remove(*r);
}

// A loose-quad mesh (a trail) is streamed quad by quad: a quad out of view and an unused one draw nothing
// and are left out; the quad in view keeps its vertices and its indices, counted from its own first vertex.
TEST_F(BuiltFrameTest, LooseQuadsOutOfViewOrUnusedAreLeftOutOfTheStream)
{
    auto marks = std::make_shared<Material>(ShaderKind::UnlitTransparent, "Marks");
    auto mesh = std::make_shared<Mesh>();
    mesh->MarkDynamic();
    mesh->MarkLooseQuads();
    // Quad 0 in view, quad 1 far out of it, quad 2 unused.
    std::vector<Vector3> v;
    for (const Vector3& at : {Vector3(0, 0, 5), Vector3(500, 0, 0)})
        for (const Vector3& corner : {Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(1, 1, 0)})
            v.push_back(at + corner);
    v.resize(12, Vector3(0.0f));
    std::vector<Color32> c(12);
    for (std::uint8_t i = 0; i < 4; ++i) c[i] = {i, static_cast<std::uint8_t>(2 * i), 9, 255};
    const std::uint32_t idx[] = {0, 2, 1, 2, 3, 1, 4, 6, 5, 6, 7, 5, 0, 0, 0, 0, 0, 0};
    mesh->SetVertices(v);
    mesh->SetColors(c);
    mesh->SetIndices(idx);
    auto* r = GetScene().CreateObject("Trail")->AddComponent<MeshRenderer>();
    r->SetMesh(mesh);
    r->SetMaterial(marks);
    RenderWorld world;
    r->SetEnabled(false);
    world.Add(*r);
    FrameBuilder builder;
    FrameData frame;
    builder.Build(world, RenderSettings{}, 100, 100, frame);
    ASSERT_EQ(frame.vertices.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(frame.vertices[i].position, v[i]);
        EXPECT_EQ(frame.vertices[i].color, c[i]);
    }
    EXPECT_EQ(std::vector<std::uint32_t>(frame.indices.begin(), frame.indices.end()),
              (std::vector<std::uint32_t>{0, 2, 1, 2, 3, 1}));

    // A mesh that breaks the promise (a quad's index into another quad) is streamed whole.
    const std::uint32_t shared[] = {0, 2, 1, 2, 3, 1, 4, 6, 5, 6, 7, 0, 0, 0, 0, 0, 0, 0};
    mesh->SetIndices(shared);
    builder.Build(world, RenderSettings{}, 100, 100, frame);
    EXPECT_EQ(frame.vertices.size(), 12u);

    // So is a plain mesh the renderer takes instead, even one at the version it last saw of the other.
    mesh->SetIndices(idx);
    builder.Build(world, RenderSettings{}, 100, 100, frame);
    ASSERT_EQ(frame.vertices.size(), 4u);
    auto plain = std::make_shared<Mesh>();
    plain->MarkDynamic();
    plain->SetVertices(v);
    const std::uint32_t tri[] = {4, 5, 6};
    while (plain->Version() < mesh->Version()) plain->SetIndices(tri);
    ASSERT_EQ(plain->Version(), mesh->Version());
    world.Remove(*r);
    r->SetMesh(plain);
    world.Add(*r);
    builder.Build(world, RenderSettings{}, 100, 100, frame);
    EXPECT_EQ(frame.vertices.size(), 12u);
    EXPECT_EQ(std::vector<std::uint32_t>(frame.indices.begin(), frame.indices.end()),
              (std::vector<std::uint32_t>{4, 5, 6}));
    world.Remove(*r);
}

// A trail rewrites a mark at a time, and the mesh works out again only the quads written: a quad moved into
// view, made unused, used again or made to break the promise is streamed (or not) at the next frame exactly
// as a mesh set afresh would be, whichever group of quads it lies in.
TEST_F(BuiltFrameTest, LooseQuadsWrittenOneAtATimeStreamAsIfSetAfresh)
{
    constexpr size_t kQuads = 20;
    auto mesh = std::make_shared<Mesh>();
    mesh->MarkDynamic();
    mesh->MarkLooseQuads();
    const auto quadAt = [](const Vector3& at)
    {
        std::vector<Vector3> q;
        for (const Vector3& corner : {Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(1, 1, 0)})
            q.push_back(at + corner);
        return q;
    };
    const auto ownIndices = [](std::uint32_t quad)
    {
        const std::uint32_t b = quad * 4;
        return std::vector<std::uint32_t>{b, b + 2, b + 1, b + 2, b + 3, b + 1};
    };
    std::vector<Vector3> v;
    std::vector<std::uint32_t> idx;
    for (std::uint32_t q = 0; q < kQuads; ++q)
    {
        const auto corners = quadAt({500.0f + 3.0f * static_cast<float>(q), 0, 0});
        v.insert(v.end(), corners.begin(), corners.end());
        const auto own = ownIndices(q);
        idx.insert(idx.end(), own.begin(), own.end());
    }
    mesh->SetVertices(v);
    mesh->SetIndices(idx);
    auto* r = GetScene().CreateObject("Trail")->AddComponent<MeshRenderer>();
    r->SetMesh(mesh);
    r->SetMaterial(std::make_shared<Material>(ShaderKind::UnlitTransparent, "Marks"));
    RenderWorld world;
    r->SetEnabled(false);
    world.Add(*r);
    FrameBuilder builder;
    FrameData frame;
    const auto streamed = [&]
    {
        builder.Build(world, RenderSettings{}, 100, 100, frame);
        std::vector<Vector3> positions;
        for (const StreamVertex& s : frame.vertices) positions.push_back(s.position);
        return positions;
    };
    const auto writeQuad = [&](size_t quad, const Vector3& at)
    {
        const auto corners = quadAt(at);
        mesh->WriteVertices(quad * 4, corners, {}, {}, {}, {});
    };
    const std::vector<std::uint32_t> unused(6, 13 * 4);

    EXPECT_TRUE(streamed().empty());
    writeQuad(13, {0, 0, 5});
    EXPECT_EQ(streamed(), quadAt({0, 0, 5}));
    mesh->WriteIndices(13 * 6, unused);
    EXPECT_TRUE(streamed().empty());
    mesh->WriteIndices(13 * 6, ownIndices(13));
    writeQuad(13, {600, 0, 0});
    writeQuad(2, {0.5f, 0, 5});
    EXPECT_EQ(streamed(), quadAt({0.5f, 0, 5}));
    // An index into the next quad breaks the promise: the whole mesh goes to the stream, until mended.
    std::vector<std::uint32_t> reaching = ownIndices(19);
    reaching[5] = 0;
    mesh->WriteIndices(19 * 6, reaching);
    EXPECT_EQ(streamed().size(), kQuads * 4);
    mesh->WriteIndices(19 * 6, ownIndices(19));
    EXPECT_EQ(streamed(), quadAt({0.5f, 0, 5}));
    world.Remove(*r);
}

TEST_F(BuiltFrameTest, TextsAndParticlesStreamOneQuadEach)
{
    if (!GlyphAtlas::Shared().Available())
        GTEST_SKIP() << "no font on this machine";
    auto* t = GetScene().CreateObject("Label")->AddComponent<TextMesh>();
    t->SetText("x 12");
    auto* shadowed = GetScene().CreateObject("Popup")->AddComponent<TextMesh>();
    shadowed->SetText("+5");
    shadowed->SetShadow(Color{0, 0, 0, 0.5f});
    RunFrames(1);
    // Spaces take no quad; a shadow doubles the text.
    EXPECT_EQ(Rs().StreamVertexCount(), 4 * (3 + 2 * 2));
    EXPECT_EQ(Rs().Stats().drawCalls, 1);
}

// Frames drawn make the printable glyphs ahead of the texts that will need them, one a frame.
TEST_F(BuiltFrameTest, DrawnFramesMakeThePrintableGlyphsAhead)
{
    GlyphAtlas& atlas = GlyphAtlas::Shared();
    if (!atlas.Available())
        GTEST_SKIP() << "no font on this machine";
    RunFrames(100);
    for (char32_t c = U'!'; c <= U'~'; ++c) EXPECT_TRUE(atlas.Metrics(c).rendered) << static_cast<char>(c);
    EXPECT_FALSE(atlas.WarmUp(1)) << "none left";
}

TEST_F(BuiltFrameTest, SpritesOfOneTextureShareACallAndOthersSplitIt)
{
    auto tex = std::make_shared<Texture>(8, 8);
    auto sprite = Sprite::Create("flag", tex, 8.0f);
    for (int i = 0; i < 5; ++i)
    {
        auto* s = GetScene().CreateObject("Panel")->AddComponent<SpriteRenderer>();
        s->SetSprite(sprite);
        s->GetTransform().SetPosition({0, 0, static_cast<float>(i)});
    }
    RunFrames(1);
    EXPECT_EQ(Rs().Stats().drawCalls, 1);
    EXPECT_EQ(Rs().StreamVertexCount(), 5 * 4);
    auto* plain = GetScene().CreateObject("Plain")->AddComponent<SpriteRenderer>();
    EXPECT_EQ(plain->Size(), Vector2(1.0f, 1.0f));
    plain->GetTransform().SetPosition({0, 0, 2.5f});
    RunFrames(1);
    // Far to near, the plain one sits between the others and splits their run in two.
    EXPECT_EQ(Rs().Stats().drawCalls, 3);
}

}  // namespace SnowTest

// The stream buffers get storage once, before any frame, and keep it: frames take turns over a ring of
// buffer sets, and only a frame that outgrows its set's buffer makes it anew, with room to spare.
TEST(StreamStorage, BuffersGrowOnlyWhenAFrameOutgrowsThem)
{
    Snow::StreamStorage storage;
    Snow::FrameData frame;
    const auto fill = [&](size_t vertices, size_t indices)
    {
        frame.Reset();
        frame.vertices.resize(vertices);
        frame.indices.resize(indices);
        return storage.Plan(frame);
    };
    for (int set = 0; set < Snow::StreamStorage::kRing; ++set)
    {
        const Snow::StreamUploadStats first = fill(100, 150);
        EXPECT_EQ(first.allocations, 0) << "a set's buffers are made before its first turn";
        EXPECT_EQ(first.bytes, 100 * sizeof(Snow::StreamVertex) + 150 * sizeof(std::uint32_t));
    }
    for (int turn = 0; turn < 2 * Snow::StreamStorage::kRing; ++turn)
        EXPECT_EQ(fill(turn % 2 ? 0 : 100, 150).allocations, 0) << "turn " << turn;
    const size_t many = 2 * storage.Capacity(Snow::StreamStorage::kVertices) / sizeof(Snow::StreamVertex);
    int grown = 0;
    for (int set = 0; set < Snow::StreamStorage::kRing; ++set) grown += fill(many, 150).allocations;
    EXPECT_EQ(grown, Snow::StreamStorage::kRing) << "each set's vertex buffer once";
    EXPECT_GE(storage.Capacity(Snow::StreamStorage::kVertices), many * sizeof(Snow::StreamVertex) * 3 / 2);
    for (int set = 0; set < Snow::StreamStorage::kRing; ++set)
        EXPECT_EQ(fill(many + many / 4, 150).allocations, 0) << "grown with room to spare";
}
