#pragma once

#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"

#include <memory>

namespace Snow
{

class RenderSystem;

/// A flat picture in its object's x-y plane, seen from both sides (gate panels, signs, flags).
/// Without a sprite it draws a plain rectangle of its colour. Sprites are drawn after opaque geometry,
/// far to near, merged into one call per material and texture.
class SpriteRenderer : public Component
{
public:
    SpriteRenderer() = default;
    ~SpriteRenderer() override;

    const std::shared_ptr<Sprite>& GetSprite() const { return m_sprite; }
    void SetSprite(std::shared_ptr<Sprite> sprite) { m_sprite = std::move(sprite); }
    const Color& GetColor() const { return m_color; }
    void SetColor(const Color& c) { m_color = c; }
    /// World size of the rectangle; (0, 0) takes the sprite's own size (1 x 1 without a sprite).
    Vector2 Size() const;
    void SetSize(const Vector2& size) { m_size = size; }
    bool FlipX() const { return m_flipX; }
    void SetFlipX(bool flip) { m_flipX = flip; }
    bool FlipY() const { return m_flipY; }
    void SetFlipY(bool flip) { m_flipY = flip; }
    /// Higher orders are drawn later among sprites at about the same distance.
    int SortingOrder() const { return m_order; }
    void SetSortingOrder(int order) { m_order = order; }
    /// A material of kind Sprite; the shared default when none is set.
    const std::shared_ptr<Material>& GetMaterial() const { return m_material; }
    void SetMaterial(std::shared_ptr<Material> material) { m_material = std::move(material); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderSystem;
    friend class RenderWorld;

    std::shared_ptr<Sprite> m_sprite;
    std::shared_ptr<Material> m_material;
    Color m_color = Color::White();
    Vector2 m_size{0.0f, 0.0f};
    int m_order = 0;
    bool m_flipX = false;
    bool m_flipY = false;
    RenderSystem* m_system = nullptr;
    int m_slot = -1;
};

}  // namespace Snow
