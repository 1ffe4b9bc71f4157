#pragma once

namespace Snow::GlShaders
{

/// The first lines of every stage: GLSL 3.30 core on the desktop, GLSL ES 3.00 (with its precisions) in a
/// browser. The stages below are written once for both.
#ifdef __EMSCRIPTEN__
inline constexpr const char* kVersionLine = "#version 300 es\nprecision highp float;\nprecision highp int;\n";
#else
inline constexpr const char* kVersionLine = "#version 330 core\n";
#endif

/// One vertex stage for every material: instanced world matrices and tints, or identity for streams.
inline constexpr const char* kVertex = R"(layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUV;
layout(location = 4) in vec4 aExtra;
layout(location = 5) in vec4 iWorld0;
layout(location = 6) in vec4 iWorld1;
layout(location = 7) in vec4 iWorld2;
layout(location = 8) in vec4 iWorld3;
layout(location = 9) in vec4 iTint;
uniform mat4 uViewProjection;
out vec3 vWorldPos;
out vec3 vNormal;
out vec3 vRawNormal;
out vec4 vColor;
out vec2 vUV;
out vec4 vExtra;
void main()
{
    mat4 world = mat4(iWorld0, iWorld1, iWorld2, iWorld3);
    vec4 wp = world * vec4(aPosition, 1.0);
    vWorldPos = wp.xyz;
    vNormal = mat3(world) * aNormal;
    vRawNormal = aNormal;
    vColor = aColor * iTint;
    vUV = aUV;
    vExtra = aExtra;
    gl_Position = uViewProjection * wp;
}
)";

/// Fragment stage; one of TOON, UNLIT, SPRITE, TEXT is defined in front of it.
inline constexpr const char* kFragment = R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec3 vRawNormal;
in vec4 vColor;
in vec2 vUV;
in vec4 vExtra;
uniform vec4 uColor;
uniform vec4 uShadowColor;
uniform vec4 uRimColor;
uniform float uThreshold;
uniform float uSoftness;
uniform float uVertexAlphaOnly;
uniform vec3 uLightDir;
uniform vec3 uCameraPos;
uniform vec3 uCameraForward;
uniform vec4 uFogColor;
uniform vec3 uFog;
uniform int uFogOn;
uniform sampler2D uTexture;
out vec4 fragColor;

vec3 ApplyFog(vec3 rgb)
{
    if (uFogOn == 0)
        return rgb;
    float depth = dot(vWorldPos - uCameraPos, uCameraForward);
    float f = clamp((depth - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0) * uFog.z;
    return mix(rgb, uFogColor.rgb, f);
}

// UI colour treatments: normal.y picks grey, sepia or negative, normal.z is the strength.
vec3 ApplyEffect(vec3 rgb)
{
    int mode = int(vRawNormal.y + 0.5);
    float f = vRawNormal.z;
    if (mode == 0 || f <= 0.0)
        return rgb;
    float lum = dot(rgb, vec3(0.299, 0.587, 0.114));
    vec3 target = mode == 1 ? vec3(lum) : mode == 2 ? vec3(lum) * vec3(1.07, 0.87, 0.62) : vec3(1.0) - rgb;
    return mix(rgb, target, f);
}

void main()
{
    vec4 c;
#if defined(TOON)
    vec3 n = normalize(vNormal);
    float light = dot(n, -normalize(uLightDir)) * 0.5 + 0.5;
    float t = smoothstep(uThreshold - uSoftness, uThreshold + uSoftness, light);
    vec3 rgb = mix(uShadowColor.rgb, uColor.rgb, t) * vColor.rgb;
    // A touch of sky light on faces turned up keeps the shadow side from going flat.
    rgb *= 0.94 + 0.06 * n.y;
    float rim = pow(1.0 - clamp(abs(dot(n, uCameraForward)), 0.0, 1.0), 3.0);
    rgb += uRimColor.rgb * rim;
    c = vec4(rgb, uColor.a * vColor.a);
#elif defined(UNLIT)
    // Some meshes carry only a strength in their vertex alpha (skid marks); their colour is the material's.
    c = uColor * (uVertexAlphaOnly > 0.5 ? vec4(1.0, 1.0, 1.0, vColor.a) : vColor);
#elif defined(SPRITE)
    vec4 t = texture(uTexture, vUV);
    // normal.x set: a silhouette in the vertex colour (shadows and outlines of images).
    c = (vRawNormal.x > 0.5 ? vec4(1.0, 1.0, 1.0, t.a) : t) * uColor * vColor;
    c.rgb = ApplyEffect(c.rgb);
#elif defined(TEXT)
    float d = texture(uTexture, vUV).a;
    float w = max(fwidth(d) * 0.75, 0.002);
    float face = smoothstep(0.5 - w, 0.5 + w, d);
    float edge = 0.5 - vRawNormal.x;
    float outline = smoothstep(edge - w, edge + w, d);
    vec3 rgb = mix(vExtra.rgb, vColor.rgb, face);
    float a = max(face * vColor.a, outline * vExtra.a);
    c = vec4(ApplyEffect(rgb), a) * uColor;
#endif
    c.rgb = ApplyFog(c.rgb);
    fragColor = c;
}
)";

}  // namespace Snow::GlShaders
