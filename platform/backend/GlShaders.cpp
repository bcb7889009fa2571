#include "platform/backend/GlShaders.h"

namespace rw::glsl {

#ifdef __EMSCRIPTEN__
// WebGL2's GLSL ES 3.00, which wants the precision said.
const char* const kGlslVersion = "#version 300 es\nprecision highp float;\n";
#else
const char* const kGlslVersion = "#version 330 core\nprecision highp float;\n";
#endif

namespace {

// The water's height above its plane: three travelling waves. The water's vertices and the
// foam over it are lifted by the same sum, so the foam rides the waves it lies on; the
// craft's look rides them through WaterSwell (platform/render/WaterSwell.h), which must
// keep the same three waves.
const char* kWaves = R"(
uniform float uTime;
float wave(vec2 p, vec2 dir, float freq, float speed, float amp) {
  return sin(dot(p, dir) * freq + uTime * speed) * amp;
}
float waveHeight(vec2 p) {
  return wave(p, vec2(0.8, 0.6), 0.35, 1.4, 0.18) + wave(p, vec2(-0.5, 0.9), 0.6, 2.1, 0.09) +
         wave(p, vec2(0.2, -1.0), 1.3, 3.0, 0.04);
}
)";

// pow(c, sharpness) for a highlight, c the cosine to its centre, as exp(sharpness·(c - 1)):
// the two meet where a highlight shows (c near 1) and are both nothing elsewhere, and this
// costs one exponential a pixel where the power costs a logarithm and an exponential.
const char* kHighlight = R"(
float highlight(float c, float sharpness) {
  return exp2(sharpness * 1.442695 * (min(c, 1.0) - 1.0));
}
)";

// Distance fog towards the horizon colour. The fog grows with the distance over hundreds of
// metres, so it is worked out at the vertices and only blended in at each pixel.
const char* kFogVs = R"(
uniform vec3 uCamPos;
uniform vec2 uFog;  // start, end
float fogAt(vec3 world) {
  return clamp((length(uCamPos - world) - uFog.x) / max(uFog.y - uFog.x, 1.0), 0.0, 1.0);
}
)";
const char* kFogFs = R"(
uniform vec3 uFogColor;
vec3 fogged(vec3 rgb, float fog) { return mix(rgb, uFogColor, fog); }
)";

const char* kMeshVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out float vFog;
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vec4 world = model * vec4(aPos, 1.0);
#ifdef WATER
  // The normal from the slope of the waves half a metre along x and along z.
  const float e = 0.5;
  float h = waveHeight(world.xz);
  vNormal = normalize(vec3(h - waveHeight(world.xz + vec2(e, 0.0)), e,
                           h - waveHeight(world.xz + vec2(0.0, e))));
  world.y += h;
#else
  vNormal = normalize(mat3(model) * aNormal);
#endif
  vWorld = world.xyz;
  vUv = aUv;
  vColor = aColor;
  vFog = fogAt(world.xyz);
  gl_Position = uViewProj * world;
}
)";

const char* kMeshFs = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in float vFog;
uniform vec4 uColor;
uniform vec4 uEmission;
#ifdef TEXTURED
uniform sampler2D uTex;
#endif
#ifndef UNLIT
uniform vec3 uCamPos;
uniform vec3 uToLight;  // unit length
uniform vec3 uLightColor;
uniform float uAmbient;
uniform float uGloss;
#endif
out vec4 fragColor;
void main() {
  vec4 base = uColor * vColor;
#ifdef TEXTURED
  base *= texture(uTex, vUv);
#endif
#ifdef UNLIT
  vec3 rgb = base.rgb;
#else
  vec3 n = normalize(vNormal);
  vec3 toCam = normalize(uCamPos - vWorld);
  float diff = max(dot(n, uToLight), 0.0);
  vec3 h = normalize(uToLight + toCam);
  float spec = highlight(dot(n, h), mix(8.0, 96.0, uGloss)) * uGloss;
  vec3 rgb = base.rgb * (uAmbient + diff * uLightColor) + spec * uLightColor;
#ifdef WATER
  float rim = 1.0 - max(dot(n, toCam), 0.0);
  float fres = rim * rim * rim;
  vec3 sky = mix(uFogColor, vec3(0.35, 0.6, 0.95), 0.5);
  rgb = mix(rgb, sky, 0.55 * fres) + spec * 0.6;
  // The sun's glitter path: ripples far smaller than the swell tilt the surface every
  // which way, so the sun is mirrored wherever some ripple faces half-way between it and
  // the eye. How likely that is falls with the tilt it takes, tan² of the half angle over
  // the ripples' slope variance (0.04 here: 35 is 1 / (0.04 ln 2)), which draws a broad
  // path from below the sun towards the viewer, brightest where the swell already leans
  // the right way, and none once the sun is down.
  float nh = max(dot(n, h), 0.05);
  float tilt = (1.0 - nh * nh) / (nh * nh);
  float glitter = 0.8 * exp2(-35.0 * tilt) * clamp(uToLight.y * 4.0, 0.0, 1.0);
  rgb += uLightColor * glitter;
#endif
#endif
  fragColor = vec4(fogged(rgb + uEmission.rgb, vFog), base.a);
}
)";

const char* kFoamVs = R"(
layout(location = 0) in vec4 aSpot;  // world x and z; across the wake and past its ends, in radii
layout(location = 1) in float aStrength;
uniform mat4 uViewProj;
uniform float uWaterLevel;
out vec2 vSpot;
out float vStrength;
out float vFog;
void main() {
  vec3 world = vec3(aSpot.x, uWaterLevel + waveHeight(aSpot.xy), aSpot.y);
  vSpot = aSpot.zw;
  vStrength = aStrength;
  vFog = fogAt(world);
  gl_Position = uViewProj * vec4(world, 1.0);
}
)";

const char* kFoamFs = R"(
in vec2 vSpot;
in float vStrength;
in float vFog;
out vec4 fragColor;
void main() {
  float foam = vStrength * exp(-dot(vSpot, vSpot));
  fragColor = vec4(fogged(vec3(0.95, 0.98, 1.0), vFog), clamp(foam, 0.0, 0.85));
}
)";

// With z equal to w the depth comes out as 1, the far plane, so the depth test must let equal
// depth pass for the sky to show on a buffer cleared to 1.
const char* kSkyVs = R"(
layout(location = 0) in vec2 aPos;
out vec2 vNdc;
void main() {
  vNdc = aPos;
  gl_Position = vec4(aPos, 1.0, 1.0);
}
)";

const char* kSkyFs = R"(
in vec2 vNdc;
uniform vec3 uForward;
uniform vec3 uRight;  // scaled by the half-width of the view at unit distance
uniform vec3 uUp;     // scaled by the half-height
uniform vec3 uHorizon;
uniform vec3 uZenith;
uniform vec3 uSunDir;
out vec4 fragColor;
void main() {
  vec3 dir = normalize(uForward + uRight * vNdc.x + uUp * vNdc.y);
  float up = clamp(dir.y, 0.0, 1.0);
  vec3 col = mix(uHorizon, uZenith, pow(up, 0.6));
  float sun = highlight(dot(dir, -uSunDir), 400.0);
  col += vec3(1.0, 0.95, 0.8) * sun;
  // Below the horizon the sky stands in for ground lost in the fog, so it takes the fog's
  // colour: fogged ground then meets it without a band.
  if (dir.y < 0.0) col = uHorizon;
  fragColor = vec4(col, 1.0);
}
)";

// Pixels from the bottom left become clip coordinates: on a 1280 by 720 screen, (640, 180) lands
// at (0, -0.5).
const char* kUiVs = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kUiFs = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() { fragColor = texture(uTex, vUv) * vColor; }
)";

// A plain colour, with no texture to read.
const char* kUiFlatFs = R"(
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// Lit has no define of its own: it is what the bodies do when neither UNLIT nor WATER is set.
std::string meshDefines(MeshMode mode, bool textured) {
  std::string d;
  if (mode == MeshMode::Unlit) d += "#define UNLIT\n";
  if (mode == MeshMode::Water) d += "#define WATER\n";
  if (textured) d += "#define TEXTURED\n";
  return d;
}

}  // namespace

std::string meshVertex(MeshMode mode, bool textured) {
  return meshDefines(mode, textured) + (mode == MeshMode::Water ? kWaves : "") + kFogVs + kMeshVs;
}
std::string meshFragment(MeshMode mode, bool textured) {
  return meshDefines(mode, textured) + kHighlight + kFogFs + kMeshFs;
}
std::string foamVertex() { return std::string(kWaves) + kFogVs + kFoamVs; }
std::string foamFragment() { return std::string(kFogFs) + kFoamFs; }
std::string skyVertex() { return kSkyVs; }
std::string skyFragment() { return std::string(kHighlight) + kSkyFs; }
std::string uiVertex() { return kUiVs; }
std::string uiFragment() { return kUiFs; }
std::string uiFlatFragment() { return kUiFlatFs; }

}  // namespace rw::glsl
