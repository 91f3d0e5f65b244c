// The lit shader of every solid thing the game draws: per-pixel ambient, up
// to two directional and four point lights, emission and linear fog. The GL
// renderer links it; bench/window's bare lit window draws one full-screen
// triangle with it, as the yardstick scripts/perf.sh compares frames to.
#pragma once

#include <string>

namespace snow {

// Shader bodies in the GLSL both desktop 3.3 core and ES 3.0 accept; the
// header of glslHeader() (version, and ES precision) goes in front.
// Each draw is instanced: the placement (model matrix and normal matrix),
// colour and emission come per instance from the frame's instance buffer.
// Merged static geometry is already in world space with its colours in its
// vertices, and draws as one instance with identity matrices.
inline constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec3 aNormal0;
layout(location = 7) in vec3 aNormal1;
layout(location = 8) in vec3 aNormal2;
layout(location = 9) in vec4 aColor;
layout(location = 10) in float aEmission;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
flat out vec4 vColor;
flat out float vEmission;
void main() {
  vec4 world = mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = mat3(aNormal0, aNormal1, aNormal2) * aNormal;
  vColor = aColor;
  vEmission = aEmission;
  gl_Position = uViewProjection * world;
}
)";

// The fragment body is written out straight, without loops: Mesa's
// llvmpipe runs a loop over a uniform count with a lane mask every
// iteration, and two such loops were about a third of a level's frame
// there. So the point lights' count is fixed per program: `POINT_LIGHTS`
// (0 to kMaxPointLights) is defined in front of the body by
// litFragmentFor(), and the renderer links one program per count. Both
// directional lights are always added; an absent one is black.
inline constexpr const char* kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
flat in vec4 vColor;
flat in float vEmission;
uniform vec3 uAmbient;
uniform vec3 uDirectionalDir[2];
uniform vec3 uDirectionalColor[2];
#if POINT_LIGHTS > 0
uniform vec3 uPointPos[POINT_LIGHTS];
uniform vec3 uPointColor[POINT_LIGHTS];
uniform float uPointRange[POINT_LIGHTS];
vec3 pointLight(int i, vec3 n) {
  vec3 d = uPointPos[i] - vWorld;
  float dist = length(d);
  float fall = clamp(1.0 - dist / uPointRange[i], 0.0, 1.0);
  return uPointColor[i] * fall * fall * max(dot(n, d / max(dist, 0.0001)), 0.0);
}
#endif
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform float uFogStart;
uniform float uFogEnd;
uniform float uFade;  // 0, or a screen fade's share of black (DrawList::fade)
out vec4 fragColor;
void main() {
  vec3 n = normalize(vNormal);
  vec3 light = uAmbient;
  light += uDirectionalColor[0] * max(dot(n, -uDirectionalDir[0]), 0.0);
  light += uDirectionalColor[1] * max(dot(n, -uDirectionalDir[1]), 0.0);
#if POINT_LIGHTS > 0
  light += pointLight(0, n);
#endif
#if POINT_LIGHTS > 1
  light += pointLight(1, n);
#endif
#if POINT_LIGHTS > 2
  light += pointLight(2, n);
#endif
#if POINT_LIGHTS > 3
  light += pointLight(3, n);
#endif
  vec3 c = mix(vColor.rgb * light, vColor.rgb, clamp(vEmission, 0.0, 1.0));
  float fog = clamp((length(vWorld - uCameraPos) - uFogStart) / max(uFogEnd - uFogStart, 0.001), 0.0, 1.0);
  // Clamped before the fade, as the window clamps it before a black layer
  // over it would blend: bright snow fades as it looks, not as lit.
  fragColor = vec4(clamp(mix(c, uFogColor, fog), 0.0, 1.0) * (1.0 - uFade), vColor.a);
}
)";

// The lit fragment body for `pointLights` point lights (0 to 4), to go
// after the GLSL header.
inline std::string litFragmentFor(int pointLights) {
  return "#define POINT_LIGHTS " + std::to_string(pointLights) + "\n" + kLitFragment;
}

}  // namespace snow
