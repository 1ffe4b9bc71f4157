/*
 * Keeps a material's drawing settings and its named properties. Names the shaders read map to
 * plain fields, other names to short lists searched in order, and the getters try the fields
 * first. SetShader also adjusts the blend mode, so a blend chosen by the caller has to be set
 * after it.
 */
#include "engine/render/Material.h"

#include <atomic>

namespace Snow
{

namespace
{
std::uint32_t NextMaterialId()
{
    // Atomic, so materials made on different threads still get different ids.
    static std::atomic<std::uint32_t> next{1};
    return next++;
}
}  // namespace

Material::Material(ShaderKind kind, std::string name)
    : m_name(std::move(name)), m_kind(kind), m_id(NextMaterialId())
{
    SetShader(kind);
}

void Material::SetShader(ShaderKind kind)
{
    m_kind = kind;
    // These kinds keep Alpha or Additive and replace only Opaque, while the others force Opaque.
    // An Additive sprite switched to Toon and back therefore ends up as Alpha.
    if (kind == ShaderKind::UnlitTransparent || kind == ShaderKind::Sprite)
    {
        if (m_blend == BlendMode::Opaque)
            m_blend = BlendMode::Alpha;
    }
    else
    {
        m_blend = BlendMode::Opaque;
    }
}

std::shared_ptr<Material> Material::Clone() const
{
    // The constructor gives the copy its own id and picks a blend from the kind, so m_blend must
    // be copied afterwards. The texture pointer is shared: both materials draw the same image.
    auto m = std::make_shared<Material>(m_kind, m_name);
    m->m_mainColor = m_mainColor;
    m->m_shadowColor = m_shadowColor;
    m->m_rimColor = m_rimColor;
    m->m_shadeThreshold = m_shadeThreshold;
    m->m_shadeSoftness = m_shadeSoftness;
    m->m_vertexAlphaOnly = m_vertexAlphaOnly;
    m->m_colors = m_colors;
    m->m_floats = m_floats;
    m->m_texture = m_texture;
    m->m_blend = m_blend;
    m->m_fog = m_fog;
    m->m_depthTest = m_depthTest;
    m->m_queue = m_queue;
    return m;
}

void Material::SetColor(std::string_view name, const Color& c)
{
    if (name == "_Color")
        m_mainColor = c;
    else if (name == "_SColor")
        m_shadowColor = c;
    else if (name == "_RimColor")
        m_rimColor = c;
    for (ColorProperty& p : m_colors)
        if (p.name == name)
        {
            p.value = c;
            return;
        }
    m_colors.push_back({std::string(name), c});
}

Color Material::GetColor(std::string_view name) const
{
    if (name == "_Color")
        return m_mainColor;
    if (name == "_SColor")
        return m_shadowColor;
    if (name == "_RimColor")
        return m_rimColor;
    for (const ColorProperty& p : m_colors)
        if (p.name == name)
            return p.value;
    // White can also be a stored value; HasColor tells the two cases apart.
    return Color::White();
}

bool Material::HasColor(std::string_view name) const
{
    // These three have defaults, so they count as present even when never set.
    if (name == "_Color" || name == "_SColor" || name == "_RimColor")
        return true;
    for (const ColorProperty& p : m_colors)
        if (p.name == name)
            return true;
    return false;
}

void Material::SetFloat(std::string_view name, float v)
{
    // ShaderFloat returns null for names the shaders do not read, and only those reach the list.
    if (float* f = ShaderFloat(*this, name))
    {
        *f = v;
        return;
    }
    for (FloatProperty& p : m_floats)
        if (p.name == name)
        {
            p.value = v;
            return;
        }
    m_floats.push_back({std::string(name), v});
}

float Material::GetFloat(std::string_view name) const
{
    if (const float* f = ShaderFloat(*this, name))
        return *f;
    for (const FloatProperty& p : m_floats)
        if (p.name == name)
            return p.value;
    return 0.0f;
}

}  // namespace Snow
