#pragma once

#include "engine/platform/Input.h"
#include "engine/ui/UISprite.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Snow
{

/// A texture divided into named sprites ("flag_deu", "rank_1"). The content decides the rectangles and
/// paints the texture; the renderer uploads it and gives the atlas its texture id.
class SpriteAtlas
{
public:
    /// [Limits: textureWidth, textureHeight >= 1; smaller values are taken as 1]
    SpriteAtlas(std::string name, int textureWidth, int textureHeight);

    const std::string& Name() const { return m_name; }
    int TextureWidth() const { return m_textureWidth; }
    int TextureHeight() const { return m_textureHeight; }
    int TextureId() const { return m_textureId; }
    /// Renderer: the id of the uploaded texture; every sprite of the atlas follows.
    void SetTextureId(int id);
    const std::shared_ptr<Texture>& GetTexture() const { return m_texture; }
    /// The painted atlas texture; every sprite of the atlas follows.
    void SetTexture(std::shared_ptr<Texture> texture);

    /// Adds (or replaces) a sprite at `pixelRect` of the texture and returns it.
    SpritePtr AddSprite(std::string name, const Rect& pixelRect);
    /// The sprite of that name; null, with a warning line, when the atlas has none.
    SpritePtr GetSprite(std::string_view name) const;
    bool HasSprite(std::string_view name) const;
    int SpriteCount() const { return static_cast<int>(m_sprites.size()); }
    /// Sprites in the order they were added.
    const std::vector<std::shared_ptr<UISprite>>& Sprites() const { return m_sprites; }

private:
    std::string m_name;
    int m_textureWidth;
    int m_textureHeight;
    int m_textureId = 0;
    std::shared_ptr<Texture> m_texture;
    std::vector<std::shared_ptr<UISprite>> m_sprites;
};

}  // namespace Snow
