#include "engine/render/ShaderSources.h"

namespace horde {

std::string ShaderSources::Compose(const char* body, Stage stage, bool gles) {
    std::string s = gles ? "#version 300 es\n" : "#version 330 core\n";
    s += stage == Stage::Fragment ? "precision highp float;\nprecision mediump sampler2D;\n"
                                  : "precision highp float;\n";
    s += body;
    return s;
}

// Attributes 2..5 are the columns of the instance's model matrix, 6 its colour and 7 its
// emission (alpha: unlit), one set per instance.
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
out vec3 v_world;
out vec3 v_normal;
out vec4 v_color;
out vec4 v_emission;
void main() {
    mat4 model = mat4(i_model0, i_model1, i_model2, i_model3);
    vec4 world = model * vec4(a_position, 1.0);
    mat3 m = mat3(model);
    // For rotation times scale, dividing by the squared axis lengths turns the normal the way
    // the inverse transpose would, without inverting a matrix per vertex.
    vec3 inv = vec3(1.0 / max(dot(m[0], m[0]), 1e-8), 1.0 / max(dot(m[1], m[1]), 1e-8), 1.0 / max(dot(m[2], m[2]), 1e-8));
    v_normal = m * (a_normal * inv);
    v_world = world.xyz;
    v_color = i_color;
    v_emission = i_emission;
    gl_Position = u_viewProj * world;
}
)";

const char* const ShaderSources::MeshFragment = R"(
in vec3 v_world;
in vec3 v_normal;
in vec4 v_color;
in vec4 v_emission;
uniform vec3 u_eye;
uniform vec3 u_sunDirection;
uniform vec3 u_sunColor;
uniform vec3 u_ambient;
uniform vec4 u_fog;  // start, end, on (1) or off (0)
uniform vec3 u_fogColor;
uniform vec4 u_pointPosition[8];  // xyz, range
uniform vec3 u_pointColor[8];
uniform int u_pointCount;
layout(location = 0) out vec4 o_color;
void main() {
    vec3 n = normalize(v_normal);
    // A little more ambient from above than below keeps unlit sides of the flat shapes apart.
    vec3 light = u_ambient * (0.8 + 0.2 * n.y) + u_sunColor * max(dot(n, -u_sunDirection), 0.0);
    for (int i = 0; i < 8; ++i) {
        if (i >= u_pointCount) break;
        vec3 d = u_pointPosition[i].xyz - v_world;
        float dist = length(d);
        float fall = clamp(1.0 - dist / u_pointPosition[i].w, 0.0, 1.0);
        light += u_pointColor[i] * (fall * fall) * max(dot(n, d / max(dist, 1e-4)), 0.0);
    }
    vec3 c = v_color.rgb * mix(light, vec3(1.0), v_emission.a) + v_emission.rgb;
    if (u_fog.z > 0.5) {
        float f = clamp((distance(v_world, u_eye) - u_fog.x) / max(u_fog.y - u_fog.x, 1e-4), 0.0, 1.0);
        c = mix(c, u_fogColor, f);
    }
    o_color = vec4(c * v_color.a, v_color.a);
}
)";

// One triangle that covers the screen, from the vertex index alone.
const char* const ShaderSources::SkyVertex = R"(
out vec2 v_ndc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    v_ndc = p * 2.0 - 1.0;
    gl_Position = vec4(v_ndc, 0.0, 1.0);  // depth testing is off while the sky draws
}
)";

const char* const ShaderSources::SkyFragment = R"(
in vec2 v_ndc;
uniform mat4 u_inverseViewProj;
uniform vec3 u_zenith;
uniform vec3 u_horizon;
layout(location = 0) out vec4 o_color;
void main() {
    vec4 a = u_inverseViewProj * vec4(v_ndc, -1.0, 1.0);
    vec4 b = u_inverseViewProj * vec4(v_ndc, 1.0, 1.0);
    vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
    float h = dir.y;
    vec3 c = h >= 0.0 ? mix(u_horizon, u_zenith, pow(h, 0.55)) : mix(u_horizon, u_horizon * 0.8, min(-h * 3.0, 1.0));
    o_color = vec4(c, 1.0);
}
)";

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

// Shapes are distance fields in pixels, so edges stay one pixel soft at every size.
const char* const ShaderSources::UiFragment = R"(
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
    int shape = int(v_params.x + 0.5);
    float r = min(v_half.x, v_half.y);
    float cover = 1.0;
    if (shape == 0) {
        cover = edge(roundedBox(v_local, v_half, min(v_params.y, r)));
    } else if (shape == 1) {
        cover = edge(length(v_local) - r);
    } else if (shape == 2) {
        float w = max(v_params.y, 1.0);
        cover = edge(abs(length(v_local) - (r - 0.5 * w)) - 0.5 * w);
    } else if (shape == 3) {
        // A splash: a wobbly disc with a few drops thrown off it.
        vec2 p = v_local / r;
        float ang = atan(p.y, p.x);
        float rim = 0.66 + 0.09 * sin(5.0 * ang + 1.3) + 0.06 * sin(9.0 * ang + 0.4) + 0.04 * sin(14.0 * ang + 2.1);
        cover = edge((length(p) - rim) * r);
        cover = max(cover, edge((length(p - vec2(0.78, -0.52)) - 0.1) * r));
        cover = max(cover, edge((length(p - vec2(-0.83, 0.38)) - 0.07) * r));
        cover = max(cover, edge((length(p - vec2(0.3, 0.86)) - 0.06) * r));
    } else if (shape == 4) {
        cover = texture(u_texture, v_uv).r;
    } else {
        // Render targets hold premultiplied colour.
        o_color = texture(u_texture, v_uv) * vec4(v_color.rgb, 1.0) * v_color.a;
        return;
    }
    int fill = int(v_params.z + 0.5);
    float amount = v_params.w;
    vec2 f = v_local / max(v_half, vec2(1e-4)) * 0.5 + 0.5;  // 0..1 across, y down
    if (fill != 0 && amount <= 0.0) cover = 0.0;
    if (fill == 1) cover *= clamp((amount - f.x) * 2.0 * v_half.x + 0.5, 0.0, 1.0);
    if (fill == 2) cover *= clamp((amount - (1.0 - f.y)) * 2.0 * v_half.y + 0.5, 0.0, 1.0);
    if (fill == 3 && amount < 1.0) {
        // Clockwise from the top, as a clock's hand sweeps.
        float t = atan(v_local.x, -v_local.y) / 6.28318531;
        if (t < 0.0) t += 1.0;
        cover *= step(t, amount);
    }
    float a = v_color.a * cover;
    o_color = vec4(v_color.rgb * a, a);
}
)";

}  // namespace horde
