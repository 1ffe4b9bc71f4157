#include "game/content/SkierParts.h"

#include "engine/render/MeshBuilder.h"

using Snow::Color;
using Snow::MeshBuilder;
using Snow::Vector3;

namespace
{
const Color kSkin = Color::FromBytes(255, 206, 164);
const Color kGoggleStrap = Color::FromBytes(30, 32, 44);
const Color kBinding = Color::FromBytes(60, 60, 70);

void AddGoggles(MeshBuilder& b, const Color& lens, float y)
{
    b.AddBox({0.3f, 0.05f, 0.26f}, kGoggleStrap, MeshBuilder::Place({0.0f, y, 0.0f}));
    b.AddBox({0.24f, 0.08f, 0.05f}, lens, MeshBuilder::Place({0.0f, y, 0.145f}));
}
}  // namespace

namespace SkierParts
{

std::shared_ptr<Snow::Mesh> Head(const Headgear& gear)
{
    MeshBuilder b;
    b.AddSphere(0.15f, 10, kSkin, MeshBuilder::Place({0.0f, 0.13f, 0.01f}));
    switch (gear.kind)
    {
        case Headgear::Kind::Helmet:
            // A big round helmet with goggles: from above and in front it is most of what the camera sees.
            b.AddSphere(0.17f, 10, gear.main,
                        MeshBuilder::Place({0.0f, 0.19f, -0.01f}, Vector3(0.0f), {1.0f, 0.85f, 1.0f}));
            if (gear.trim != gear.main)
                b.AddBox({0.07f, 0.05f, 0.3f}, gear.trim, MeshBuilder::Place({0.0f, 0.33f, -0.01f}));
            AddGoggles(b, gear.lens, 0.17f);
            break;
        case Headgear::Kind::Beanie:
            // Taller than a helmet and crowned with a bobble, so it reads as knitwear from the camera's height.
            b.AddSphere(0.165f, 10, gear.main,
                        MeshBuilder::Place({0.0f, 0.21f, -0.01f}, Vector3(0.0f), {1.0f, 0.95f, 1.0f}));
            b.AddCylinder(0.168f, 0.06f, 10, gear.trim, MeshBuilder::Place({0.0f, 0.16f, -0.01f}));
            b.AddSphere(0.07f, 8, gear.trim, MeshBuilder::Place({0.0f, 0.39f, -0.01f}));
            AddGoggles(b, gear.lens, 0.13f);
            break;
        case Headgear::Kind::Headband:
            b.AddSphere(0.158f, 10, gear.trim,
                        MeshBuilder::Place({0.0f, 0.17f, -0.02f}, Vector3(0.0f), {1.0f, 0.9f, 1.0f}));
            b.AddCylinder(0.162f, 0.07f, 10, gear.main, MeshBuilder::Place({0.0f, 0.2f, -0.01f}));
            AddGoggles(b, gear.lens, 0.12f);
            break;
    }
    return b.Build();
}

std::shared_ptr<Snow::Mesh> Leg(const Color& trousers, const Color& boot)
{
    MeshBuilder b;
    b.AddBox({0.13f, 0.36f, 0.15f}, trousers, MeshBuilder::Place({0.0f, -0.18f, 0.0f}));
    b.AddBox({0.15f, 0.1f, 0.24f}, boot, MeshBuilder::Place({0.0f, -0.4f, 0.03f}));
    return b.Build();
}

std::shared_ptr<Snow::Mesh> Skis()
{
    MeshBuilder b;
    for (float x : {-0.1f, 0.1f})
    {
        b.AddBox({0.09f, 0.03f, 1.15f}, Color::White(), MeshBuilder::Place({x, 0.015f, 0.05f}));
        b.AddBox({0.09f, 0.03f, 0.14f}, Color::White(), MeshBuilder::Place({x, 0.05f, 0.67f}, {-35.0f, 0.0f, 0.0f}));
        b.AddBox({0.1f, 0.05f, 0.2f}, kBinding, MeshBuilder::Place({x, 0.04f, 0.03f}));
    }
    return b.Build();
}

std::shared_ptr<Snow::Mesh> Snowboard()
{
    MeshBuilder b;
    // One wide deck with both ends turned up, and a binding under each boot.
    b.AddBox({0.4f, 0.035f, 1.0f}, Color::White(), MeshBuilder::Place({0.0f, 0.018f, 0.05f}));
    b.AddBox({0.4f, 0.035f, 0.16f}, Color::White(), MeshBuilder::Place({0.0f, 0.05f, 0.6f}, {-30.0f, 0.0f, 0.0f}));
    b.AddBox({0.4f, 0.035f, 0.16f}, Color::White(), MeshBuilder::Place({0.0f, 0.05f, -0.5f}, {30.0f, 0.0f, 0.0f}));
    for (float x : {-0.1f, 0.1f}) b.AddBox({0.14f, 0.06f, 0.22f}, kBinding, MeshBuilder::Place({x, 0.05f, 0.03f}));
    return b.Build();
}

}  // namespace SkierParts
