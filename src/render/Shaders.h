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
out vec3 vNormal;
out vec4 vColor;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    mat3 m = mat3(model);
    // The cofactor matrix turns normals correctly under any scale, even a flattened one.
    mat3 cofactor = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
    // Normalised here, in full precision: a stretched ground plane's raw normal overflows mediump.
    vNormal = normalize(cofactor * aNormal);
    vColor = aColor;
    gl_Position = uViewProjection * (model * vec4(aPosition, 1.0));
}
)";

inline constexpr const char* kMeshFragment = R"(#version 300 es
precision mediump float;
in vec3 vNormal;
in vec4 vColor;
uniform vec3 uLightDirection;
uniform vec3 uViewForward;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    if (dot(n, uViewForward) > 0.0) n = -n;
    float diffuse = max(dot(n, uLightDirection), 0.0);
    float sky = 0.5 + 0.5 * n.y;
    vec3 lit = vColor.rgb * (0.42 + 0.12 * sky + 0.55 * diffuse);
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
