#pragma once
// Shader bodies of the render server (the version line is added by Program).
namespace engine::gl::shaders {

// Lit surfaces. The sun comes from above and behind the usual camera; light wraps round
// (half-Lambert, squared) so the dark side of a limb keeps its colour, and a hemisphere
// ambient plus a faint rim separate shapes from the sky. Lighting is per vertex: on a
// software rasteriser shading is most of a frame, and the primitives are fine enough for it
// to look smooth.
inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProj;
uniform vec3 uCameraPos;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform float uShininess;
out vec4 vColor;
const vec3 kSunTravel = vec3(0.35, -0.8, 0.45);
void main() {
    vec3 n = normalize(uNormalMatrix * aNormal);
    vec4 world = uModel * vec4(aPosition, 1.0);
    gl_Position = uViewProj * world;
    float distance = length(world.xyz - uCameraPos);
    vec3 toLight = normalize(-kSunTravel);
    vec3 toEye = (uCameraPos - world.xyz) / max(distance, 1e-4);
    float ndl = dot(n, toLight);
    float wrap = clamp(ndl * 0.5 + 0.5, 0.0, 1.0);
    wrap *= wrap;
    vec3 ambient = mix(vec3(0.45, 0.40, 0.48), vec3(0.70, 0.76, 0.88), n.y * 0.5 + 0.5);
    vec3 c = uColor.rgb * (ambient * 0.55 + vec3(1.0, 0.96, 0.90) * wrap * 0.72);
    vec3 h = normalize(toLight + toEye);
    float spec = pow(max(dot(n, h), 0.0), mix(8.0, 96.0, uShininess)) * uShininess * 0.55 * step(0.0, ndl);
    float rim = pow(1.0 - abs(dot(n, toEye)), 3.0) * 0.16;
    c += vec3(spec + rim) + uEmission;
    vColor = vec4(min(c, vec3(1.0)), uColor.a);
}
)";

// The outline hull: the surface pushed out along its normals by a width that grows with the
// distance (so it keeps its size in pixels), in one flat colour. A program of its own, so
// the hull's vertices skip the lighting.
inline constexpr const char* kOutlineVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProj;
uniform vec3 uCameraPos;
uniform float uOutline;  // world units per unit of distance from the camera
uniform vec4 uColor;
out vec4 vColor;
void main() {
    vec3 n = normalize(uNormalMatrix * aNormal);
    vec4 world = uModel * vec4(aPosition, 1.0);
    world.xyz += n * (uOutline * length(world.xyz - uCameraPos));
    gl_Position = uViewProj * world;
    vColor = uColor;
}
)";

// Meshes, particles and gizmo lines are coloured per vertex (or per instance).
inline constexpr const char* kVertexColorFragment = R"(
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// Particles: one instanced quad each, facing the camera.
inline constexpr const char* kParticleVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCenterSize;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec4 vColor;
void main() {
    vec3 p = aCenterSize.xyz + (uCameraRight * aCorner.x + uCameraUp * aCorner.y) * aCenterSize.w;
    vColor = aColor;
    gl_Position = uViewProj * vec4(p, 1.0);
}
)";

// Gizmo lines.
inline constexpr const char* kLineVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// UI: rectangles, anti-aliased ellipses and signed-distance text, batched in one buffer and
// drawn in runs of one kind, each by a program of its own: a software rasteriser runs every
// branch of a shader for every pixel, so one program for all kinds would sample the atlas
// under every rectangle. aLocal is -1..1 across the rectangle for shapes and the atlas
// coordinate for text.
inline constexpr const char* kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aLocal;
layout(location = 2) in vec4 aColor;
layout(location = 4) in float aParameter;
uniform vec2 uScreen;
out vec2 vLocal;
out vec4 vColor;
out float vParameter;
void main() {
    vLocal = aLocal;
    vColor = aColor;
    vParameter = aParameter;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* kUiRectangleFragment = R"(
in vec2 vLocal;
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// A light rim on round shapes, so a translucent marker reads as a marker over any limb or
// prop behind it.
inline constexpr const char* kUiEllipseFragment = R"(
in vec2 vLocal;
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() {
    float d = length(vLocal);
    float aa = max(fwidth(d), 1e-4);
    float inside = clamp((1.0 - d) / aa + 0.5, 0.0, 1.0);
    float rim = clamp((d - (1.0 - max(0.06, 2.5 * aa))) / aa + 0.5, 0.0, 1.0);
    vec3 rgb = mix(vColor.rgb, mix(vColor.rgb, vec3(1.0), 0.7), rim);
    float alpha = mix(vColor.a, max(vColor.a, 0.9), rim);
    fragColor = vec4(rgb, alpha * inside);
}
)";

// A ring in its own colour, no light rim: it is what keeps a see-through marker's hue on any
// background. vParameter is the inner radius.
inline constexpr const char* kUiRingFragment = R"(
in vec2 vLocal;
in vec4 vColor;
in float vParameter;
layout(location = 0) out vec4 fragColor;
void main() {
    float d = length(vLocal);
    float aa = max(fwidth(d), 1e-4);
    float outer = clamp((1.0 - d) / aa + 0.5, 0.0, 1.0);
    float inner = clamp((d - vParameter) / aa + 0.5, 0.0, 1.0);
    fragColor = vec4(vColor.rgb, vColor.a * outer * inner);
}
)";

// Dark text gets a light edge, so a dark blue word still reads on a dark stage.
inline constexpr const char* kUiTextFragment = R"(
in vec2 vLocal;
in vec4 vColor;
uniform sampler2D uAtlas;
uniform float uOnEdge;
uniform float uOutlineDepth;
layout(location = 0) out vec4 fragColor;
void main() {
    float dist = texture(uAtlas, vLocal).r;
    float aa = max(fwidth(dist) * 0.75, 1e-3);
    float fill = smoothstep(uOnEdge - aa, uOnEdge + aa, dist);
    float edge = smoothstep(uOnEdge - uOutlineDepth - aa, uOnEdge - uOutlineDepth + aa, dist);
    vec3 rgb = mix(vec3(0.97, 0.95, 1.0), vColor.rgb, fill);
    fragColor = vec4(rgb, vColor.a * max(fill, edge * 0.9));
}
)";

// Light text gets a dark edge so it reads over a light sky as well as a dark stage.
inline constexpr const char* kUiOutlinedTextFragment = R"(
in vec2 vLocal;
in vec4 vColor;
uniform sampler2D uAtlas;
uniform float uOnEdge;
uniform float uOutlineDepth;
layout(location = 0) out vec4 fragColor;
void main() {
    float dist = texture(uAtlas, vLocal).r;
    float aa = max(fwidth(dist) * 0.75, 1e-3);
    float fill = smoothstep(uOnEdge - aa, uOnEdge + aa, dist);
    float edge = smoothstep(uOnEdge - uOutlineDepth - aa, uOnEdge - uOutlineDepth + aa, dist);
    vec3 rgb = mix(vec3(0.08, 0.05, 0.15), vColor.rgb, fill);
    fragColor = vec4(rgb, vColor.a * max(fill, edge * 0.8));
}
)";

}  // namespace engine::gl::shaders
