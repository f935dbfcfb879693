/*
 * Holds the GLSL text for meshes, sky, effects, UI and the final copy to the window, and joins a
 * body with its version and precision lines. The bodies carry no version line of their own, so
 * each has to pass through Compose before it can compile. In a vertex and fragment pair, the
 * outputs of the first match the inputs of the second by name and type, so both must change
 * together. The mesh and UI fragment bodies hold several builds behind MESH_VARIANT and
 * UI_VARIANT. Mesh, effect and UI colours leave premultiplied by alpha, which the blending has to
 * match.
 */
#include "engine/render/ShaderSources.h"

namespace horde {

// The result is a complete source in a string of its own, so nothing in it points back at the
// body. The body must be a null-terminated string, as it is appended as one.
std::string ShaderSources::Compose(const char* body, Stage stage, bool gles) {
    // GLSL ES 3.00 wants its version directive on the very first line. The bodies open with a line
    // break after their raw string mark, so they could not carry a working one themselves.
    std::string s = gles ? "#version 300 es\n" : "#version 330 core\n";
    // ES gives fragment shaders no default float precision, so without this line every float
    // declared there would fail to compile. High precision also matters for the fog and zone
    // tests, which work on world positions in metres. Samplers would otherwise default to low
    // precision. Desktop GLSL accepts these statements and ignores them.
    s += stage == Stage::Fragment ? "precision highp float;\nprecision mediump sampler2D;\n"
                                  : "precision highp float;\n";
    // The body goes in unchanged and last, because its declarations depend on the precision set
    // above.
    s += body;
    return s;
}

// Attributes 2..5 are the columns of the instance's model matrix, 6 its colour and 7 its
// emission; emission alpha picks the surface (see ShaderSources.h), one set per instance.
//
// Software rasterisers pay for every instruction of the fragment stage on every pixel, so the
// light is worked out per vertex: our shapes are flat-faced and low-poly, where that is exact
// for the sun and close enough for point lights. The fragment stage keeps only what cannot be
// interpolated: fog by distance, the tint outside the safe circle and the surface patterns.
const char* const ShaderSources::MeshVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 i_model0;
layout(location = 3) in vec4 i_model1;
layout(location = 4) in vec4 i_model2;
layout(location = 5) in vec4 i_model3;
layout(location = 6) in vec4 i_color;
layout(location = 7) in vec4 i_emission;
uniform mat4 u_viewProj;
uniform vec3 u_sunDirection;
uniform vec3 u_sunColor;
uniform vec3 u_ambient;
uniform vec4 u_pointPosition[8];  // xyz, range
uniform vec3 u_pointColor[8];
uniform int u_pointCount;
out vec3 v_world;
out vec3 v_light;
out vec3 v_local;  // metres from the centre of the shape, along its own axes
out vec3 v_normal;
flat out vec3 v_half;  // half the shape's size, metres
flat out vec4 v_color;
flat out vec4 v_emission;
void main() {
    mat4 model = mat4(i_model0, i_model1, i_model2, i_model3);
    vec4 world = model * vec4(a_position, 1.0);
    mat3 m = mat3(model);
    vec3 axes = vec3(length(m[0]), length(m[1]), length(m[2]));
    // For rotation times scale, dividing by the squared axis lengths turns the normal the way
    // the inverse transpose would, without inverting a matrix per vertex.
    vec3 inv = 1.0 / max(axes * axes, vec3(1e-8));
    vec3 n = normalize(m * (a_normal * inv));
    // A little more ambient from above than below keeps unlit sides of the flat shapes apart.
    vec3 light = u_ambient * (0.8 + 0.2 * n.y) + u_sunColor * max(dot(n, -u_sunDirection), 0.0);
    for (int i = 0; i < 8; ++i) {
        if (i >= u_pointCount) break;
        vec3 d = u_pointPosition[i].xyz - world.xyz;
        float dist = length(d);
        float fall = clamp(1.0 - dist / u_pointPosition[i].w, 0.0, 1.0);
        light += u_pointColor[i] * (fall * fall) * max(dot(n, d / max(dist, 1e-4)), 0.0);
    }
    v_world = world.xyz;
    v_light = light;
    v_local = a_position * axes;
    v_normal = a_normal;
    v_half = 0.5 * axes;
    v_color = i_color;
    v_emission = i_emission;
    gl_Position = u_viewProj * world;
}
)";

// Variant 0 draws lit and unlit surfaces, 1 buildings, 2 road paint and 3 ground marks; the
// surface number is rounded because it travels as a float. A window is 1.38 m wide, from 0.69 m
// left to 0.69 m right of its column's centre, and the ground storey has none. With a safe radius
// of 50 m the tint starts at 49.5, is half strength at 50 and full at 50.5. The mark's ring peaks
// at 0.8 of the radius and is gone at 0.675 and 0.925. Marks write their own output and skip the
// zone tint.
const char* const ShaderSources::MeshFragment = R"(
#ifndef MESH_VARIANT
#define MESH_VARIANT 0
#endif
in vec3 v_world;
in vec3 v_light;
in vec3 v_local;
in vec3 v_normal;
flat in vec3 v_half;
flat in vec4 v_color;
flat in vec4 v_emission;
uniform vec3 u_eye;
uniform vec4 u_fog;  // start, end, on (1) or off (0)
uniform vec3 u_fogColor;
uniform vec4 u_safeZone;  // centre x, centre z, radius, on (1) or off (0)
uniform vec4 u_safeTint;  // colour, strength outside the circle
layout(location = 0) out vec4 o_color;

// Facades: a grid of windows, 3 m apart and a storey (3.2 m) high, centred on each face and
// kept off its edges, from the first floor up to under the parapet. Roofs: a darker deck
// inside a rim of the wall's colour.
vec3 building(vec3 base) {
    vec3 n = v_normal;
    if (abs(n.y) > 0.5) {
        vec2 p = abs(v_local.xz), h = v_half.xz;
        bool deck = n.y > 0.0 && p.x < h.x - 0.6 && p.y < h.y - 0.6;
        return deck ? base * 0.62 : base;
    }
    bool alongX = abs(n.z) > abs(n.x);
    float u = alongX ? v_local.x : v_local.z;
    float halfWidth = alongX ? v_half.x : v_half.z;
    float height = v_local.y + v_half.y;
    vec2 cell = vec2(u / 3.0 + 0.5, height / 3.2);
    vec2 f = fract(cell);
    bool window = f.x > 0.27 && f.x < 0.73 && f.y > 0.3 && f.y < 0.78 && cell.y > 1.0 &&
                  height < 2.0 * v_half.y - 1.0 && abs(u) < halfWidth - 1.0;
    if (!window) return base;
    // Some panes catch the sky, most show a dark room.
    float k = fract(dot(floor(cell), vec2(0.371, 0.627)) * 7.13);
    return mix(vec3(0.16, 0.20, 0.27), vec3(0.55, 0.66, 0.78), step(0.78, k));
}

void main() {
    int surface = int(v_emission.a + 0.5);
    vec3 base = v_color.rgb;
#if MESH_VARIANT == 1
    base = building(base);
    vec3 c = base * v_light;
#elif MESH_VARIANT == 2
    // Road paint on its strip: dashes along the strip's long axis (3 on, 3 off) or, for
    // crossings, bars 0.6 m wide; the gaps show the road's own colour.
    float along = v_half.x > v_half.z ? v_local.x : v_local.z;
    float period = surface == 3 ? 6.0 : 1.2;
    if (fract(along / period) >= 0.5) base = v_emission.rgb;
    vec3 c = base * v_light;
#elif MESH_VARIANT == 3
    // A ground mark: a soft shadow, darkest in the middle, under the ring round its rim.
    float r = length(v_local.xz) / max(v_half.x, 1e-4);
    float shadow = v_emission.r * (1.0 - smoothstep(0.15, 1.0, r));
    float ring = v_color.a * clamp(1.0 - abs(r - 0.8) * 8.0, 0.0, 1.0);
    // The ground under it is fogged already, so the mark fades out with the distance instead.
    float fade = 1.0;
    if (u_fog.z > 0.5)
        fade = 1.0 - clamp((distance(v_world, u_eye) - u_fog.x) / max(u_fog.y - u_fog.x, 1e-4), 0.0, 1.0);
    // Premultiplied: the shadow darkens what lies under it, the ring covers it.
    o_color = vec4(base * v_light * 1.3 * ring, ring + shadow * (1.0 - ring)) * fade;
#else
    vec3 c = surface == 1 ? base + v_emission.rgb : base * v_light + v_emission.rgb;
#endif
#if MESH_VARIANT != 3
    if (u_safeZone.w > 0.5) {
        vec2 d = v_world.xz - u_safeZone.xy;
        float outside = clamp(length(d) - u_safeZone.z + 0.5, 0.0, 1.0);
        c = mix(c, u_safeTint.rgb, u_safeTint.a * outside);
    }
    if (u_fog.z > 0.5) {
        float f = clamp((distance(v_world, u_eye) - u_fog.x) / max(u_fog.y - u_fog.x, 1e-4), 0.0, 1.0);
        c = mix(c, u_fogColor, f);
    }
    o_color = vec4(c * v_color.a, v_color.a);
#endif
}
)";

// One triangle that covers the screen, from the vertex index alone, on the far plane: it draws
// after the opaque meshes and the depth test keeps it to the pixels they left empty. The view
// ray to the far plane is affine in screen position, so it interpolates exactly.
const char* const ShaderSources::SkyVertex = R"(
uniform mat4 u_inverseViewProj;
out vec3 v_dir;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vec2 ndc = p * 2.0 - 1.0;
    vec4 a = u_inverseViewProj * vec4(ndc, -1.0, 1.0);
    vec4 b = u_inverseViewProj * vec4(ndc, 1.0, 1.0);
    v_dir = b.xyz / b.w - a.xyz / a.w;
    gl_Position = vec4(ndc, 1.0, 1.0);
}
)";

// The direction arrives with varying length and is normalised for each pixel, so h is the sine of
// the angle above the horizon. The square root makes the colour change fastest near the horizon:
// at h = 0.25 the mix is already half zenith. Below it the horizon colour darkens, reaching 80
// percent at h = -1/3 and staying there.
const char* const ShaderSources::SkyFragment = R"(
in vec3 v_dir;
uniform vec3 u_zenith;
uniform vec3 u_horizon;
layout(location = 0) out vec4 o_color;
void main() {
    float h = normalize(v_dir).y;
    vec3 c = h >= 0.0 ? mix(u_horizon, u_zenith, sqrt(h)) : mix(u_horizon, u_horizon * 0.8, min(-h * 3.0, 1.0));
    o_color = vec4(c, 1.0);
}
)";

// Positions are already in world space, so there is no model matrix, and the same position goes on
// for the fog distance. A negative u in a_uv marks geometry that is not a puff, so all the corners
// of a shape must agree on its sign.
const char* const ShaderSources::EffectVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_viewProj;
out vec3 v_world;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_world = a_position;
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = u_viewProj * vec4(a_position, 1.0);
}
)";

// A puff fades with the square of its squared distance from the middle: alpha is whole at the
// centre, 0.5625 of it halfway out, and zero from the rim into the quad's corners. With a negative
// u the vertex alpha stands as it is. Fog mixes into the colour before the multiplication by
// alpha, so a transparent pixel adds no fog of its own. With fog from 20 to 120 m, a point at 70 m
// is half fogged; the small minimum in the divisor covers a start equal to the end.
const char* const ShaderSources::EffectFragment = R"(
in vec3 v_world;
in vec2 v_uv;
in vec4 v_color;
uniform vec3 u_eye;
uniform vec4 u_fog;
uniform vec3 u_fogColor;
layout(location = 0) out vec4 o_color;
void main() {
    float a = v_color.a;
    if (v_uv.x >= 0.0) {
        // Particles are soft round puffs over their quad.
        vec2 q = v_uv * 2.0 - 1.0;
        float r = 1.0 - clamp(dot(q, q), 0.0, 1.0);
        a *= r * r;
    }
    vec3 c = v_color.rgb;
    if (u_fog.z > 0.5) {
        float f = clamp((distance(v_world, u_eye) - u_fog.x) / max(u_fog.y - u_fog.x, 1e-4), 0.0, 1.0);
        c = mix(c, u_fogColor, f);
    }
    o_color = vec4(c * a, a);
}
)";

// Positions count from the top left with y down, in the units of u_screen, which must not be zero.
// On a screen 800 wide, x = 400 lands at 0 in clip space, while y = 0 lands at +1, the top. The
// half size, colour and parameters are interpolated, so a shape's vertices must all carry the same
// half size and parameters for them to stay constant across it.
const char* const ShaderSources::UiVertex = R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_local;
layout(location = 2) in vec2 a_half;
layout(location = 3) in vec2 a_uv;
layout(location = 4) in vec4 a_color;
layout(location = 5) in vec4 a_params;
uniform vec2 u_screen;
out vec2 v_local;
out vec2 v_half;
out vec2 v_uv;
out vec4 v_color;
out vec4 v_params;
void main() {
    v_local = a_local;
    v_half = a_half;
    v_uv = a_uv;
    v_color = a_color;
    v_params = a_params;
    gl_Position = vec4(a_position.x / u_screen.x * 2.0 - 1.0, 1.0 - a_position.y / u_screen.y * 2.0, 0.0, 1.0);
}
)";

// Shapes are distance fields in pixels, so edges stay one pixel soft at every size. UI_VARIANT
// is `UiProgram`: 0 the common shapes, 3 those and glyphs, 2 everything (splashes, vignettes,
// clock-hand fills), 1 render images; UiDrawList.h says why the builds are split.
const char* const ShaderSources::UiFragment = R"(
#ifndef UI_VARIANT
#define UI_VARIANT 2
#endif
in vec2 v_local;
in vec2 v_half;
in vec2 v_uv;
in vec4 v_color;
in vec4 v_params;
uniform sampler2D u_texture;
layout(location = 0) out vec4 o_color;
float roundedBox(vec2 p, vec2 b, float r) {
    vec2 q = abs(p) - b + r;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
float edge(float d) { return clamp(0.5 - d, 0.0, 1.0); }
void main() {
#if UI_VARIANT == 1
    // Render targets hold premultiplied colour.
    o_color = texture(u_texture, v_uv) * vec4(v_color.rgb, 1.0) * v_color.a;
#else
    int shape = int(v_params.x + 0.5);
    float r = min(v_half.x, v_half.y);
    // A circle is the rounded box of half size r with corners of radius r, and a ring the band
    // of width w inside that circle's edge, so every shape costs one distance: a software
    // rasteriser runs both sides of a branch, and three distances would cost three.
    bool round = shape == 1 || shape == 2;
    float d = roundedBox(v_local, round ? vec2(r) : v_half, round ? r : min(v_params.y, r));
    float w = max(v_params.y, 1.0);
    if (shape == 2) d = abs(d + 0.5 * w) - 0.5 * w;
    float cover = shape <= 2 ? edge(d) : 1.0;
#if UI_VARIANT != 0
    if (shape == 4) cover = texture(u_texture, v_uv).r;
#endif
#if UI_VARIANT == 2
    if (shape == 3) {
        // A splash: a wobbly disc with a few drops thrown off it.
        vec2 p = v_local / r;
        float ang = atan(p.y, p.x);
        float rim = 0.66 + 0.09 * sin(5.0 * ang + 1.3) + 0.06 * sin(9.0 * ang + 0.4) + 0.04 * sin(14.0 * ang + 2.1);
        cover = edge((length(p) - rim) * r);
        cover = max(cover, edge((length(p - vec2(0.78, -0.52)) - 0.1) * r));
        cover = max(cover, edge((length(p - vec2(-0.83, 0.38)) - 0.07) * r));
        cover = max(cover, edge((length(p - vec2(0.3, 0.86)) - 0.06) * r));
    }
    if (shape == 6) {
        // A vignette: nothing over the middle, thickening out to the edges and the corners.
        float e = smoothstep(0.55, 1.25, length(v_local / max(v_half, vec2(1e-4))));
        cover = e;
    }
#endif
    int fill = int(v_params.z + 0.5);
    float amount = v_params.w;
    vec2 f = v_local / max(v_half, vec2(1e-4)) * 0.5 + 0.5;  // 0..1 across, y down
    if (fill != 0 && amount <= 0.0) cover = 0.0;
    if (fill == 1) cover *= clamp((amount - f.x) * 2.0 * v_half.x + 0.5, 0.0, 1.0);
    if (fill == 2) cover *= clamp((amount - (1.0 - f.y)) * 2.0 * v_half.y + 0.5, 0.0, 1.0);
#if UI_VARIANT == 2
    if (fill == 3 && amount < 1.0) {
        // Clockwise from the top, as a clock's hand sweeps.
        float t = atan(v_local.x, -v_local.y) / 6.28318531;
        if (t < 0.0) t += 1.0;
        cover *= step(t, amount);
    }
#endif
    float a = min(v_color.a * cover, 1.0);
    o_color = vec4(v_color.rgb * a, a);
#endif
}
)";

// Stretches the scene buffer over the window: a screen-covering strip of two triangles (four
// vertices from the index alone) whose texture coordinates run 0..1. A plain texture read
// keeps to a software rasteriser's cheapest path, where a framebuffer blit goes through the
// driver's generic one and costs more.
const char* const ShaderSources::PresentVertex = R"(
out vec2 v_uv;
void main() {
    vec2 p = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
    v_uv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The texel passes through as it is, alpha included. When scene buffer and window differ in size,
// the texture's own filter setting decides how the picture is stretched.
const char* const ShaderSources::PresentFragment = R"(
in vec2 v_uv;
uniform sampler2D u_texture;
layout(location = 0) out vec4 o_color;
void main() { o_color = texture(u_texture, v_uv); }
)";

}  // namespace horde
