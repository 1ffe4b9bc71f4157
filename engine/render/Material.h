#pragma once

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Snow
{

/// Which built-in shader draws a material.
enum class ShaderKind
{
    /// Two-tone toon shading: lit faces take "_Color", faces turned from the light "_SColor"; fogged.
    Toon,
    /// "_Color" times vertex colour, no lighting; fogged.
    Unlit,
    /// "_Color" times vertex colour with alpha blending, no depth writes (translucent panels, trails).
    UnlitTransparent,
    /// Texture times "_Color" times vertex colour, alpha blended (sprites, particles).
    Sprite,
};

/// How a material's pixels combine with what is behind them.
enum class BlendMode
{
    Opaque,
    Alpha,
    Additive,
};

/// A shared set of drawing settings: a shader kind and named properties. Renderers hold materials by
/// `std::shared_ptr`; changing a property recolours every renderer that uses the material at once.
///
/// Colour properties the shaders read: "_Color" (main colour, white by default) and "_SColor" (toon
/// shadow colour, a cool grey by default); "_RimColor" adds a soft rim light to toon faces (black: none).
/// Float properties: "_ShadeThreshold" (toon light level where shadow starts, 0..1, default 0.56),
/// "_ShadeSoftness" (width of the shadow edge, default 0.08); "_VertexAlphaOnly" (1: unlit shaders take only
/// the vertex alpha and draw in "_Color", as the skid marks need). Any other name is stored and read back.
class Material
{
public:
    explicit Material(ShaderKind kind = ShaderKind::Toon, std::string name = {});
    Material(const Material&) = delete;
    Material& operator=(const Material&) = delete;

    /// A new material with the same shader, settings and properties (for per-object variants).
    std::shared_ptr<Material> Clone() const;

    const std::string& GetName() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    ShaderKind GetShader() const { return m_kind; }
    void SetShader(ShaderKind kind);

    /// Sets a colour property; names are case sensitive ("_Color", "_SColor").
    void SetColor(std::string_view name, const Color& c);
    /// The property's colour, or white when the material has none of that name.
    Color GetColor(std::string_view name) const;
    bool HasColor(std::string_view name) const;
    void SetFloat(std::string_view name, float v);
    /// The property's value, or 0 when absent.
    float GetFloat(std::string_view name) const;

    /// The main colour, "_Color".
    const Color& MainColor() const { return m_mainColor; }
    /// The toon shadow colour, "_SColor".
    const Color& ShadowColor() const { return m_shadowColor; }
    const Color& RimColor() const { return m_rimColor; }
    /// The float properties the shaders read, kept in fields so that drawing looks up no names.
    float ShadeThreshold() const { return m_shadeThreshold; }
    float ShadeSoftness() const { return m_shadeSoftness; }
    float VertexAlphaOnly() const { return m_vertexAlphaOnly; }

    /// The image sprites and particles are drawn with; white when none.
    const std::shared_ptr<Texture>& GetTexture() const { return m_texture; }
    void SetTexture(std::shared_ptr<Texture> texture) { m_texture = std::move(texture); }

    BlendMode GetBlend() const { return m_blend; }
    void SetBlend(BlendMode mode) { m_blend = mode; }
    bool IsTransparent() const { return m_blend != BlendMode::Opaque; }
    /// Whether fog applies (on by default; off for effects drawn over everything).
    bool UsesFog() const { return m_fog; }
    void SetFog(bool on) { m_fog = on; }
    /// Whether the depth test applies (off draws the material over everything).
    bool DepthTest() const { return m_depthTest; }
    void SetDepthTest(bool on) { m_depthTest = on; }
    /// Transparent materials are drawn in increasing queue, then far to near. Default 0.
    int RenderQueue() const { return m_queue; }
    void SetRenderQueue(int queue) { m_queue = queue; }

    /// Unique for the life of the process; batches are keyed by it.
    std::uint32_t Id() const { return m_id; }

private:
    /// The field behind a float property the shaders read, or null for any other name.
    template <class Self>
    static auto* ShaderFloat(Self& self, std::string_view name)
    {
        decltype(&self.m_shadeThreshold) field = nullptr;
        if (name == "_ShadeThreshold")
            field = &self.m_shadeThreshold;
        else if (name == "_ShadeSoftness")
            field = &self.m_shadeSoftness;
        else if (name == "_VertexAlphaOnly")
            field = &self.m_vertexAlphaOnly;
        return field;
    }

    struct ColorProperty
    {
        std::string name;
        Color value;
    };
    struct FloatProperty
    {
        std::string name;
        float value;
    };

    std::string m_name;
    ShaderKind m_kind;
    std::uint32_t m_id;
    Color m_mainColor = Color::White();
    Color m_shadowColor = Color::FromBytes(178, 190, 214);
    Color m_rimColor = Color::Black();
    float m_shadeThreshold = 0.56f;
    float m_shadeSoftness = 0.08f;
    float m_vertexAlphaOnly = 0.0f;
    std::vector<ColorProperty> m_colors;
    std::vector<FloatProperty> m_floats;
    std::shared_ptr<Texture> m_texture;
    BlendMode m_blend = BlendMode::Opaque;
    bool m_fog = true;
    bool m_depthTest = true;
    int m_queue = 0;
};

}  // namespace Snow
