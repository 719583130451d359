/*
 * Holds the shader text for an instanced, lit mesh program and for a flat program that picks its
 * look per vertex. The attribute locations are fixed in the text, so the vertex set-up on the C++
 * side has to use the same numbers. Each string starts with its #version line directly after the
 * opening bracket, because GLSL ES 3.00 accepts that directive only on the first line.
 */
#pragma once
// GLSL ES 3.00 sources of the renderer's two programs.

namespace fi::render::shaders {

// Lit meshes, one instance per object: model matrix and colour per instance.
inline constexpr const char* kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColor;
uniform mat4 uViewProjection;
uniform float uTime;
uniform highp float uWaves;  // 1 for the sea: its grid rolls with slow waves
out vec3 vNormal;
out vec4 vColor;
out float vCrest;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    mat3 m = mat3(model);
    // The cofactor matrix turns normals correctly under any scale, even a flattened one.
    mat3 cofactor = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
    // Normalised here, in full precision: a stretched ground plane's raw normal overflows mediump.
    vNormal = normalize(cofactor * aNormal);
    vec4 world = model * vec4(aPosition, 1.0);
    vCrest = 0.0;
    if (uWaves > 0.5) {
        // Two long swells crossing: a gentle rise and fall, and the slope for the light.
        float a = world.x * 0.045 + world.z * 0.012 + uTime * 0.8;
        float b = world.z * 0.06 - world.x * 0.02 - uTime * 0.6;
        float wave = 0.5 * sin(a) + 0.5 * sin(b);
        world.y += 0.3 * wave;
        float dx = 0.3 * 0.5 * (0.045 * cos(a) - 0.02 * cos(b));
        float dz = 0.3 * 0.5 * (0.012 * cos(a) + 0.06 * cos(b));
        vNormal = normalize(vec3(-dx * 8.0, 1.0, -dz * 8.0));
        vCrest = wave;
    }
    vColor = aColor;
    gl_Position = uViewProjection * world;
}
)";

// A normal pointing along the view direction is turned round, so a surface seen from behind is lit
// as if it faced the viewer. A face looking straight down and away from the light keeps 0.42 of
// its colour; one facing up into an overhead light reaches 0.42 + 0.12 + 0.55 = 1.09 and is
// clamped to 1. uWaves is highp here because a uniform used by both stages must have the same
// precision in each, and the vertex stage declares it so.
inline constexpr const char* kMeshFragment = R"(#version 300 es
precision mediump float;
in vec3 vNormal;
in vec4 vColor;
in float vCrest;
uniform vec3 uLightDirection;
uniform vec3 uViewForward;
uniform highp float uWaves;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    if (dot(n, uViewForward) > 0.0) n = -n;
    float diffuse = max(dot(n, uLightDirection), 0.0);
    float sky = 0.5 + 0.5 * n.y;
    vec3 lit = vColor.rgb * (0.42 + 0.12 * sky + 0.55 * diffuse);
    // Wave crests catch the light in soft bright bands.
    lit += uWaves * vec3(0.10, 0.13, 0.14) * smoothstep(0.3, 1.0, vCrest);
    fragColor = vec4(min(lit, vec3(1.0)), vColor.a);
}
)";

// Flat pieces: lines, particles, glyphs and UI shapes, in world or screen space.
inline constexpr const char* kFlatVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShape;
uniform mat4 uTransform;
out vec2 vUv;
out vec4 vColor;
out vec4 vShape;
void main() {
    vUv = aUv;
    vColor = aColor;
    vShape = aShape;
    gl_Position = uTransform * vec4(aPosition, 1.0);
}
)";

// vShape.x carries the mode as a float, and adding 0.5 before truncating absorbs interpolation
// error. Mode 0 stays solid and mode 1 takes its coverage from the atlas. Mode 2 measures the
// distance d to a rounded rectangle: for size 100 by 40 and radius 8, the centre gives -12 - 8 =
// -20, fully opaque, and the middle of an edge gives 0, half covered. Mode 3 scales its edge by
// fwidth, so an ellipse's rim stays about a pixel wide at any size. Mode 4 fades out from 0.35 of
// the radius.
inline constexpr const char* kFlatFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
in vec4 vShape;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() {
    int mode = int(vShape.x + 0.5);
    float alpha = 1.0;
    if (mode == 1) {
        alpha = texture(uAtlas, vUv).r;
    } else if (mode == 2) {
        vec2 size = vShape.yz;
        float r = vShape.w;
        vec2 q = abs((vUv - 0.5) * size) - (size * 0.5 - vec2(r));
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
        alpha = clamp(0.5 - d, 0.0, 1.0);
    } else if (mode == 3) {
        float d = length(vUv * 2.0 - 1.0);
        alpha = clamp((1.0 - d) / max(fwidth(d), 1e-4), 0.0, 1.0);
    } else if (mode == 4) {
        float d = length(vUv * 2.0 - 1.0);
        alpha = 1.0 - smoothstep(0.35, 1.0, d);
    }
    float a = vColor.a * alpha;
    if (a <= 0.003) discard;
    fragColor = vec4(vColor.rgb, a);
}
)";

}  // namespace fi::render::shaders
