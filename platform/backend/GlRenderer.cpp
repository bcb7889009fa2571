#include "platform/backend/GlRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <unordered_map>
#include <vector>

#include "platform/core/Log.h"
#include "platform/render/Animation.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Projection.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Gui.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"

#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_rect_pack.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace rw {

namespace {

// ---- Shaders (GLSL 3.30 core; the bodies are valid GLSL ES 3.00 too) ----------------

const char* kHeader = "#version 330 core\nprecision highp float;\n";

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
uniform float uTime;
uniform int uWater;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
float wave(vec2 p, vec2 dir, float freq, float speed, float amp) {
  return sin(dot(p, dir) * freq + uTime * speed) * amp;
}
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vec4 world = model * vec4(aPos, 1.0);
  vec3 n = normalize(mat3(model) * aNormal);
  if (uWater == 1) {
    vec2 p = world.xz;
    float h = wave(p, vec2(0.8, 0.6), 0.35, 1.4, 0.18) + wave(p, vec2(-0.5, 0.9), 0.6, 2.1, 0.09) +
              wave(p, vec2(0.2, -1.0), 1.3, 3.0, 0.04);
    world.y += h;
    float e = 0.5;
    vec2 px = p + vec2(e, 0.0), pz = p + vec2(0.0, e);
    float hx = wave(px, vec2(0.8, 0.6), 0.35, 1.4, 0.18) + wave(px, vec2(-0.5, 0.9), 0.6, 2.1, 0.09) +
               wave(px, vec2(0.2, -1.0), 1.3, 3.0, 0.04);
    float hz = wave(pz, vec2(0.8, 0.6), 0.35, 1.4, 0.18) + wave(pz, vec2(-0.5, 0.9), 0.6, 2.1, 0.09) +
               wave(pz, vec2(0.2, -1.0), 1.3, 3.0, 0.04);
    n = normalize(vec3(h - hx, e, h - hz));
  }
  vWorld = world.xyz;
  vNormal = n;
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProj * world;
}
)";

const char* kMeshFs = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform int uHasTex;
uniform vec4 uColor;
uniform vec4 uEmission;
uniform int uShading;  // 0 lit, 1 unlit, 2 water
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform float uAmbient;
uniform float uGloss;
uniform vec3 uCamPos;
uniform vec3 uFogColor;
uniform vec2 uFog;  // start, end
uniform vec4 uWake[24];  // xz, strength, age
uniform int uWakeCount;
uniform vec4 uWakeBox;  // min x, min z, max x, max z of the wake, grown by its widest foam
out vec4 fragColor;
void main() {
  vec4 base = uColor * vColor;
  if (uHasTex == 1) base *= texture(uTex, vUv);
  vec3 n = normalize(vNormal);
  vec3 toCam = normalize(uCamPos - vWorld);
  vec3 l = normalize(-uLightDir);
  vec3 rgb;
  if (uShading == 1) {
    rgb = base.rgb;
  } else {
    float diff = max(dot(n, l), 0.0);
    vec3 h = normalize(l + toCam);
    float spec = pow(max(dot(n, h), 0.0), mix(8.0, 96.0, uGloss)) * uGloss;
    rgb = base.rgb * (uAmbient + diff * uLightColor) + spec * uLightColor;
    if (uShading == 2) {
      float fres = pow(1.0 - max(dot(n, toCam), 0.0), 3.0);
      vec3 sky = mix(uFogColor, vec3(0.35, 0.6, 0.95), 0.5);
      rgb = mix(rgb, sky, 0.55 * fres) + spec * 0.6;
      float foam = 0.0;
      // Most of the sea is nowhere near the wake: skip the loop there.
      bool nearWake = vWorld.x >= uWakeBox.x && vWorld.z >= uWakeBox.y && vWorld.x <= uWakeBox.z &&
                      vWorld.z <= uWakeBox.w;
      for (int i = 0; nearWake && i < uWakeCount; ++i) {
        vec2 d = vWorld.xz - uWake[i].xy;
        float r = 0.8 + uWake[i].w * 1.6;
        float f = uWake[i].z * exp(-dot(d, d) / (r * r)) * (1.0 - clamp(uWake[i].w / 2.5, 0.0, 1.0));
        foam = max(foam, f);
      }
      rgb = mix(rgb, vec3(0.95, 0.98, 1.0), clamp(foam, 0.0, 0.85));
    }
  }
  rgb += uEmission.rgb;
  float dist = length(uCamPos - vWorld);
  float fog = clamp((dist - uFog.x) / max(uFog.y - uFog.x, 1.0), 0.0, 1.0);
  rgb = mix(rgb, uFogColor, fog);
  fragColor = vec4(rgb, base.a);
}
)";

const char* kSkyVs = R"(
layout(location = 0) in vec2 aPos;
out vec2 vNdc;
void main() {
  vNdc = aPos;
  gl_Position = vec4(aPos, 0.9999, 1.0);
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
  float sun = pow(max(dot(dir, -uSunDir), 0.0), 400.0);
  col += vec3(1.0, 0.95, 0.8) * sun;
  if (dir.y < 0.0) col = uHorizon * 0.92;
  fragColor = vec4(col, 1.0);
}
)";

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

GLuint compile(GLenum type, const char* body, std::string& error) {
  GLuint s = glCreateShader(type);
  const char* parts[] = {kHeader, body};
  glShaderSource(s, 2, parts, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    error = std::string("shader: ") + log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

GLuint link(const char* vs, const char* fs, std::string& error) {
  GLuint v = compile(GL_VERTEX_SHADER, vs, error);
  if (!v) return 0;
  GLuint f = compile(GL_FRAGMENT_SHADER, fs, error);
  if (!f) return 0;
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    error = std::string("program: ") + log;
    return 0;
  }
  return p;
}

// Where each program's uniforms are, looked up once when the programs are linked.
struct MeshUniforms {
  GLint viewProj, time, lightDir, lightColor, ambient, camPos, fogColor, fog, wake, wakeCount,
      wakeBox, tex, color, emission, shading, water, gloss, hasTex;
};
struct SkyUniforms {
  GLint forward, right, up, horizon, zenith, sunDir;
};
struct UiUniforms {
  GLint screen, tex;
};

struct GpuMesh {
  std::weak_ptr<char> alive;
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei count = 0;
  Vec3 center{};  // bounding sphere in the mesh's own frame, for culling
  float radius = 0;
};

// The vertex layout every scene draw shares: position, normal, uv and colour per vertex
// (12 floats), then the model matrix per instance from the instance buffer.
constexpr GLsizei kVertexFloats = 12;
void setVertexLayout(GLuint instanceVbo) {
  const GLsizei stride = kVertexFloats * sizeof(float);
  const int sizes[] = {3, 3, 2, 4};
  size_t offset = 0;
  for (GLuint a = 0; a < 4; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offset * sizeof(float)));
    offset += static_cast<size_t>(sizes[a]);
  }
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
  for (GLuint i = 0; i < 4; ++i) {
    glEnableVertexAttribArray(4 + i);
    glVertexAttribPointer(4 + i, 4, GL_FLOAT, GL_FALSE, 16 * sizeof(float),
                          reinterpret_cast<void*>(static_cast<size_t>(i) * 4 * sizeof(float)));
    glVertexAttribDivisor(4 + i, 1);
  }
}

// Geometry made anew every frame (line ribbons): one vertex array and its two buffers for
// the renderer's whole life, refilled in place.
struct StreamedMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei count = 0;
  void create(GLuint instanceVbo) {
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glGenBuffers(1, &ibo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    setVertexLayout(instanceVbo);
    glBindVertexArray(0);
  }
  void destroy() {
    glDeleteVertexArrays(1, &vao);
    glDeleteBuffers(1, &vbo);
    glDeleteBuffers(1, &ibo);
  }
  void upload(const std::vector<float>& vertices, const std::vector<uint32_t>& indices) {
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)),
                 vertices.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STREAM_DRAW);
    count = static_cast<GLsizei>(indices.size());
  }
};

struct GpuTexture {
  std::weak_ptr<char> alive;
  GLuint id = 0;
  uint64_t revision = 0;
};

struct UiVertex {
  float x, y, u, v, r, g, b, a;
};

struct Glyph {
  float x0, y0, x1, y1;  // atlas pixels
  float xoff, yoff, advance;
};

constexpr float kFontBake = 48.f;

// UiAtlas: every picture the interface draws, and the font, packed into one texture, so
// a whole canvas of panels, buttons, icons and labels goes out in a handful of draws.
// Pictures too large for it keep their own texture.
class UiAtlas {
 public:
  static constexpr int kSize = 2048;
  static constexpr int kPad = 2;
  static constexpr int kLargest = 1024;
  struct Region {
    float u0, v0, u1, v1;
  };

  void init() {
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kSize, kSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    nodes_.resize(kSize);
    stbrp_init_target(&packer_, kSize, kSize, nodes_.data(), static_cast<int>(nodes_.size()));
    std::vector<unsigned char> white(8 * 8 * 4, 255);
    white_ = placePixels(8, 8, white.data()).value_or(Region{0, 0, 0, 0});
    // Sample the white block's middle so filtering never reaches its edge.
    float cu = (white_.u0 + white_.u1) * 0.5f, cv = (white_.v0 + white_.v1) * 0.5f;
    white_ = {cu, cv, cu, cv};
  }
  GLuint texture() const { return texture_; }
  const Region& white() const { return white_; }

  // A region with the pixels (RGBA, rows in texture order), or none when the atlas is full.
  std::optional<Region> placePixels(int w, int h, const unsigned char* rgba) {
    if (w <= 0 || h <= 0 || w > kLargest || h > kLargest) return std::nullopt;
    stbrp_rect r{};
    r.w = w + 2 * kPad;
    r.h = h + 2 * kPad;
    if (!stbrp_pack_rects(&packer_, &r, 1) || !r.was_packed) return std::nullopt;
    int x = r.x + kPad, y = r.y + kPad;
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    auto k = static_cast<float>(kSize);
    return Region{x / k, y / k, (x + w) / k, (y + h) / k};
  }

  // The region of a texture, placed on first use and refreshed when its pixels change.
  std::optional<Region> regionOf(const Texture& t) {
    auto it = placed_.find(&t);
    if (it != placed_.end() && !it->second.alive.expired()) {
      if (it->second.revision != t.revision && it->second.region) {
        const Region& g = *it->second.region;
        glBindTexture(GL_TEXTURE_2D, texture_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(g.u0 * kSize),
                        static_cast<GLint>(g.v0 * kSize), t.width, t.height, GL_RGBA,
                        GL_UNSIGNED_BYTE, t.rgba.data());
        it->second.revision = t.revision;
      }
      return it->second.region;
    }
    bool valid = t.width > 0 && t.height > 0 &&
                 t.rgba.size() >= static_cast<size_t>(t.width) * static_cast<size_t>(t.height) * 4;
    std::optional<Region> region =
        valid ? placePixels(t.width, t.height, t.rgba.data()) : std::nullopt;
    placed_[&t] = {t.lifetimeToken(), t.revision, region};
    return region;
  }

 private:
  struct Placed {
    std::weak_ptr<char> alive;
    uint64_t revision = 0;
    std::optional<Region> region;
  };
  GLuint texture_ = 0;
  stbrp_context packer_{};
  std::vector<stbrp_node> nodes_;
  Region white_{};
  std::unordered_map<const Texture*, Placed> placed_;
};

}  // namespace

struct GlRenderer::Impl {
  GLuint meshProgram = 0, skyProgram = 0, uiProgram = 0;
  MeshUniforms meshUniforms{};
  SkyUniforms skyUniforms{};
  UiUniforms uiUniforms{};
  GLuint instanceVbo = 0;
  StreamedMesh lineRibbons;
  GLuint skyVao = 0, skyVbo = 0;
  GLuint uiVao = 0, uiVbo = 0;
  GLuint whiteTex = 0;
  UiAtlas atlas;
  UiAtlas::Region fontRegion{};
  std::array<Glyph, 96> glyphs{};
  float fontAscent = 0;
  bool fontReady = false;
  std::unordered_map<const Mesh*, GpuMesh> meshes;
  std::unordered_map<const Texture*, GpuTexture> textures;
  RenderStats stats;
  // The wake: recent points of the player's craft, with their age in seconds.
  std::vector<std::array<float, 4>> wake;
  Vec3 lastWakePoint{1e9f, 0, 1e9f};

  std::vector<UiVertex> uiVerts;
  GLuint uiTexture = 0;
  Vec2 screen{};

  bool init(std::string& error);
  void loadFont();
  GpuMesh& gpuMesh(const Mesh& m);
  GLuint gpuTexture(const Texture& t);
  void drawScene(Engine& e, Camera& cam, Vec2 size);
  void updateWake(Engine& e);
  void drawUi(Engine& e);
  void drawCanvasTree(Engine& e, SceneObject& o);
  void drawGui(Engine& e);
  void flushUi();
  void quad(Rect r, Vec2 uv0, Vec2 uv1, Color c, GLuint tex);
  // A picture (or a plain colour when null); uv0/uv1 pick a part of it.
  void image(Rect r, const Texture* t, Vec2 uv0, Vec2 uv1, Color c);
  void text(const std::string& s, Rect r, float size, const std::string& align, Color c);
  float textWidth(const std::string& s, float size) const;
};

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {}
GlRenderer::~GlRenderer() {
  auto& m = *impl_;
  for (auto& [k, g] : m.meshes) {
    glDeleteVertexArrays(1, &g.vao);
    glDeleteBuffers(1, &g.vbo);
    glDeleteBuffers(1, &g.ibo);
  }
  for (auto& [k, t] : m.textures) glDeleteTextures(1, &t.id);
  m.lineRibbons.destroy();
  glDeleteProgram(m.meshProgram);
  glDeleteProgram(m.skyProgram);
  glDeleteProgram(m.uiProgram);
}

std::unique_ptr<GlRenderer> GlRenderer::create(std::string& error) {
  auto r = std::unique_ptr<GlRenderer>(new GlRenderer());
  if (!r->impl_->init(error)) return nullptr;
  return r;
}

const RenderStats& GlRenderer::lastStats() const { return impl_->stats; }

GlObjectCounts countGlObjects() {
  // Names are handed out from 1 upwards and freed ones are taken again, so past a long run
  // of unused names there are no more objects.
  constexpr GLuint kRunPastTheLast = 4096;
  GlObjectCounts c;
  for (GLuint name = 1, unused = 0; unused < kRunPastTheLast; ++name) {
    const bool buffer = glIsBuffer(name), array = glIsVertexArray(name),
               texture = glIsTexture(name);
    c.buffers += buffer;
    c.vertexArrays += array;
    c.textures += texture;
    unused = buffer || array || texture ? 0 : unused + 1;
  }
  return c;
}

bool GlRenderer::Impl::init(std::string& error) {
  meshProgram = link(kMeshVs, kMeshFs, error);
  skyProgram = meshProgram ? link(kSkyVs, kSkyFs, error) : 0;
  uiProgram = skyProgram ? link(kUiVs, kUiFs, error) : 0;
  if (!uiProgram) return false;
  meshUniforms.viewProj = glGetUniformLocation(meshProgram, "uViewProj");
  meshUniforms.time = glGetUniformLocation(meshProgram, "uTime");
  meshUniforms.lightDir = glGetUniformLocation(meshProgram, "uLightDir");
  meshUniforms.lightColor = glGetUniformLocation(meshProgram, "uLightColor");
  meshUniforms.ambient = glGetUniformLocation(meshProgram, "uAmbient");
  meshUniforms.camPos = glGetUniformLocation(meshProgram, "uCamPos");
  meshUniforms.fogColor = glGetUniformLocation(meshProgram, "uFogColor");
  meshUniforms.fog = glGetUniformLocation(meshProgram, "uFog");
  meshUniforms.wake = glGetUniformLocation(meshProgram, "uWake");
  meshUniforms.wakeCount = glGetUniformLocation(meshProgram, "uWakeCount");
  meshUniforms.wakeBox = glGetUniformLocation(meshProgram, "uWakeBox");
  meshUniforms.tex = glGetUniformLocation(meshProgram, "uTex");
  meshUniforms.color = glGetUniformLocation(meshProgram, "uColor");
  meshUniforms.emission = glGetUniformLocation(meshProgram, "uEmission");
  meshUniforms.shading = glGetUniformLocation(meshProgram, "uShading");
  meshUniforms.water = glGetUniformLocation(meshProgram, "uWater");
  meshUniforms.gloss = glGetUniformLocation(meshProgram, "uGloss");
  meshUniforms.hasTex = glGetUniformLocation(meshProgram, "uHasTex");
  skyUniforms.forward = glGetUniformLocation(skyProgram, "uForward");
  skyUniforms.right = glGetUniformLocation(skyProgram, "uRight");
  skyUniforms.up = glGetUniformLocation(skyProgram, "uUp");
  skyUniforms.horizon = glGetUniformLocation(skyProgram, "uHorizon");
  skyUniforms.zenith = glGetUniformLocation(skyProgram, "uZenith");
  skyUniforms.sunDir = glGetUniformLocation(skyProgram, "uSunDir");
  uiUniforms.screen = glGetUniformLocation(uiProgram, "uScreen");
  uiUniforms.tex = glGetUniformLocation(uiProgram, "uTex");
  glGenBuffers(1, &instanceVbo);
  lineRibbons.create(instanceVbo);
  float tri[] = {-1, -1, 3, -1, -1, 3};
  glGenVertexArrays(1, &skyVao);
  glGenBuffers(1, &skyVbo);
  glBindVertexArray(skyVao);
  glBindBuffer(GL_ARRAY_BUFFER, skyVbo);
  glBufferData(GL_ARRAY_BUFFER, sizeof tri, tri, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glGenVertexArrays(1, &uiVao);
  glGenBuffers(1, &uiVbo);
  glBindVertexArray(uiVao);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                        reinterpret_cast<void*>(2 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                        reinterpret_cast<void*>(4 * sizeof(float)));
  glBindVertexArray(0);
  uint32_t white = 0xffffffffu;
  glGenTextures(1, &whiteTex);
  glBindTexture(GL_TEXTURE_2D, whiteTex);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  atlas.init();
  loadFont();
  return true;
}

void GlRenderer::Impl::loadFont() {
  const char* candidates[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                              "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
  std::vector<unsigned char> ttf;
  for (const char* path : candidates) {
    std::ifstream in(path, std::ios::binary);
    if (!in) continue;
    ttf.assign(std::istreambuf_iterator<char>(in), {});
    if (!ttf.empty()) break;
  }
  if (ttf.empty()) {
    logWarning("No font found (fonts-dejavu-core); text will not be drawn");
    return;
  }
  const int w = 1024, h = 512;
  std::vector<unsigned char> bitmap(static_cast<size_t>(w) * h);
  std::vector<stbtt_bakedchar> baked(96);
  if (stbtt_BakeFontBitmap(ttf.data(), 0, kFontBake, bitmap.data(), w, h, 32, 96, baked.data()) <=
      0) {
    logWarning("The font did not fit its atlas; text will not be drawn");
    return;
  }
  stbtt_fontinfo info;
  stbtt_InitFont(&info, ttf.data(), 0);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  fontAscent = static_cast<float>(ascent) * stbtt_ScaleForPixelHeight(&info, kFontBake);
  for (int i = 0; i < 96; ++i) {
    auto& b = baked[static_cast<size_t>(i)];
    glyphs[static_cast<size_t>(i)] = {float(b.x0), float(b.y0), float(b.x1), float(b.y1),
                                      b.xoff,      b.yoff,      b.xadvance};
  }
  // Glyphs go into the interface atlas as white with the coverage in alpha, so text and
  // pictures share one texture and one way of drawing.
  std::vector<unsigned char> rgba(static_cast<size_t>(w) * h * 4, 255);
  for (size_t i = 0; i < bitmap.size(); ++i) rgba[i * 4 + 3] = bitmap[i];
  auto region = atlas.placePixels(w, h, rgba.data());
  if (!region) {
    logWarning("The font did not fit the interface atlas; text will not be drawn");
    return;
  }
  fontRegion = *region;
  fontReady = true;
}

GpuMesh& GlRenderer::Impl::gpuMesh(const Mesh& m) {
  auto it = meshes.find(&m);
  if (it != meshes.end() && !it->second.alive.expired()) return it->second;
  GpuMesh g;
  if (it != meshes.end()) g = it->second;  // reuse the GL objects of a mesh now gone
  if (!g.vao) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
  }
  g.alive = m.lifetimeToken();
  const size_t n = m.positions.size();
  std::vector<float> data;
  data.reserve(n * 12);
  for (size_t i = 0; i < n; ++i) {
    Vec3 p = m.positions[i];
    Vec3 nn = i < m.normals.size() ? m.normals[i] : Vec3{0, 1, 0};
    Vec2 uv = i < m.uvs.size() ? m.uvs[i] : Vec2{};
    Color c = i < m.colors.size() ? m.colors[i] : Color::white();
    data.insert(data.end(), {p.x, p.y, p.z, nn.x, nn.y, nn.z, uv.x, uv.y, c.r, c.g, c.b, c.a});
  }
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
               GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(m.indices.size() * sizeof(uint32_t)), m.indices.data(),
               GL_STATIC_DRAW);
  setVertexLayout(instanceVbo);
  glBindVertexArray(0);
  g.count = static_cast<GLsizei>(m.indices.size());
  Vec3 lo = m.boundsMin(), hi = m.boundsMax();
  g.center = (lo + hi) * 0.5f;
  g.radius = (hi - lo).length() * 0.5f;
  meshes[&m] = g;
  return meshes[&m];
}

GLuint GlRenderer::Impl::gpuTexture(const Texture& t) {
  auto& g = textures[&t];
  bool stale = g.alive.expired() || g.revision != t.revision || !g.id;
  if (!stale) return g.id;
  if (t.width <= 0 || t.height <= 0 ||
      t.rgba.size() < static_cast<size_t>(t.width) * static_cast<size_t>(t.height) * 4)
    return whiteTex;
  if (!g.id) glGenTextures(1, &g.id);
  glBindTexture(GL_TEXTURE_2D, g.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               t.rgba.data());
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  g.alive = t.lifetimeToken();
  g.revision = t.revision;
  return g.id;
}

void GlRenderer::Impl::updateWake(Engine& e) {
  float dt = e.deltaTime();
  for (auto& w : wake) w[3] += dt;
  std::erase_if(wake, [](const std::array<float, 4>& w) { return w[3] > 2.5f; });
  for (SceneObject* p : e.findAllWithTag("Player")) {
    Vec3 pos = p->transform().position();
    if (Vec3::distance(pos, lastWakePoint) < 0.9f) continue;
    lastWakePoint = pos;
    wake.push_back({pos.x, pos.z, 1.f, 0.f});
    if (wake.size() > 24) wake.erase(wake.begin());
    break;
  }
}

void GlRenderer::Impl::drawScene(Engine& e, Camera& cam, Vec2 size) {
  Rect vp = cam.viewport;
  glViewport(static_cast<GLint>(vp.x * size.x), static_cast<GLint>(vp.y * size.y),
             static_cast<GLsizei>(vp.width * size.x), static_cast<GLsizei>(vp.height * size.y));
  Mat4 view = Mat4::view(cam.transform().position(), cam.transform().rotation());
  Mat4 proj = Mat4::perspective(cam.fieldOfView, cam.aspect(), cam.nearClip, cam.farClip);
  Mat4 viewProj = proj * view;
  Vec3 camPos = cam.transform().position();

  // Light: the first active light, else a sun from the upper left.
  Vec3 lightDir = Vec3{-0.4f, -1.f, 0.5f}.normalized();
  Color lightColor{1.f, 0.97f, 0.9f, 1.f};
  float ambient = 0.42f;
  if (auto* light = e.findComponent<Light>()) {
    lightDir = light->transform().forward();
    lightColor = {light->color.r * light->intensity, light->color.g * light->intensity,
                  light->color.b * light->intensity, 1.f};
    ambient = light->ambient;
  }
  Color horizon = cam.background;
  Vec3 zenith{horizon.r * 0.45f, horizon.g * 0.6f, std::min(1.f, horizon.b * 1.05f)};

  // Sky first, behind everything.
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glUseProgram(skyProgram);
  {
    Quat q = cam.transform().rotation();
    Vec3 f = q * Vec3::forward(), r = q * Vec3::right(), u = q * Vec3::up();
    float ty = std::tan(cam.fieldOfView * 0.5f * kDeg2Rad), tx = ty * cam.aspect();
    glUniform3f(skyUniforms.forward, f.x, f.y, f.z);
    glUniform3f(skyUniforms.right, r.x * tx, r.y * tx, r.z * tx);
    glUniform3f(skyUniforms.up, u.x * ty, u.y * ty, u.z * ty);
  }
  glUniform3f(skyUniforms.horizon, horizon.r, horizon.g, horizon.b);
  glUniform3f(skyUniforms.zenith, zenith.x, zenith.y, zenith.z);
  glUniform3f(skyUniforms.sunDir, lightDir.x, lightDir.y, lightDir.z);
  glBindVertexArray(skyVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats.drawCalls;
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);

  // Batches: renderers sharing a mesh and a material become one instanced draw.
  struct Batch {
    const Mesh* mesh;
    const Material* material;
    std::vector<float> models;
  };
  std::map<std::pair<const Mesh*, const Material*>, Batch> opaque, transparent;
  // Culling: a renderer whose bounding sphere lies behind the camera, outside the view or
  // beyond the fog is not drawn. One that is drawn small takes its mesh's coarse stand-in.
  const Quat camRot = cam.transform().rotation();
  const Vec3 camF = camRot * Vec3::forward(), camR = camRot * Vec3::right(),
             camU = camRot * Vec3::up();
  const float tanY = std::tan(cam.fieldOfView * 0.5f * kDeg2Rad), tanX = tanY * cam.aspect();
  const float secX = std::sqrt(1 + tanX * tanX), secY = std::sqrt(1 + tanY * tanY);
  const float drawDistance = std::min(cam.farClip, 900.f);
  // `d`: from the camera to the sphere's centre; `z`: its depth along the view.
  auto visible = [&](Vec3 d, float z, float radius) {
    if (z < -radius || z - radius > drawDistance) return false;
    return std::fabs(Vec3::dot(d, camR)) <= z * tanX + radius * secX &&
           std::fabs(Vec3::dot(d, camU)) <= z * tanY + radius * secY;
  };
  for (MeshRenderer* r : e.findComponents<MeshRenderer>()) {
    if (!r->enabled() || !r->mesh || r->mesh->indices.empty()) continue;
    const Material* mat = r->currentMaterial();
    Transform& t = r->transform();
    Vec3 scale = t.lossyScale();
    const GpuMesh& gm = gpuMesh(*r->mesh);
    float maxScale = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    const Vec3 toCentre = t.transformPoint(gm.center) - camPos;
    const float depth = Vec3::dot(toCentre, camF);
    const float radius = gm.radius * maxScale;
    if (!visible(toCentre, depth, radius)) continue;
    const Mesh& drawn = r->mesh->forViewShare(depth > radius ? radius / (depth * tanY) : 1.f);
    Mat4 model = Mat4::trs(t.position(), t.rotation(), scale);
    bool clear = mat && (mat->shading == "transparent" || mat->color.a < 0.999f);
    auto& set = clear ? transparent : opaque;
    auto& b = set[{&drawn, mat}];
    b.mesh = &drawn;
    b.material = mat;
    b.models.insert(b.models.end(), model.m, model.m + 16);
    ++stats.objectsDrawn;
  }

  glUseProgram(meshProgram);
  glUniformMatrix4fv(meshUniforms.viewProj, 1, GL_FALSE, viewProj.m);
  glUniform1f(meshUniforms.time, static_cast<float>(e.time().time));
  glUniform3f(meshUniforms.lightDir, lightDir.x, lightDir.y, lightDir.z);
  glUniform3f(meshUniforms.lightColor, lightColor.r, lightColor.g, lightColor.b);
  glUniform1f(meshUniforms.ambient, ambient);
  glUniform3f(meshUniforms.camPos, camPos.x, camPos.y, camPos.z);
  glUniform3f(meshUniforms.fogColor, horizon.r, horizon.g, horizon.b);
  float fogEnd = std::min(cam.farClip, 900.f);
  glUniform2f(meshUniforms.fog, fogEnd * 0.25f, fogEnd);
  std::vector<float> wakeData;
  for (auto& w : wake) wakeData.insert(wakeData.end(), w.begin(), w.end());
  glUniform4fv(meshUniforms.wake, static_cast<GLsizei>(wake.size()), wakeData.data());
  glUniform1i(meshUniforms.wakeCount, static_cast<GLint>(wake.size()));
  {
    // Foam reaches about three times its radius (0.8 + 1.6 * age, age up to 2.5 s).
    float minX = 1e9f, minZ = 1e9f, maxX = -1e9f, maxZ = -1e9f;
    for (auto& w : wake) {
      minX = std::min(minX, w[0]);
      maxX = std::max(maxX, w[0]);
      minZ = std::min(minZ, w[1]);
      maxZ = std::max(maxZ, w[1]);
    }
    const float reach = 3.f * (0.8f + 1.6f * 2.5f);
    glUniform4f(meshUniforms.wakeBox, minX - reach, minZ - reach, maxX + reach, maxZ + reach);
  }
  glUniform1i(meshUniforms.tex, 0);
  glActiveTexture(GL_TEXTURE0);

  auto drawBatches = [&](std::map<std::pair<const Mesh*, const Material*>, Batch>& set) {
    for (auto& [key, b] : set) {
      const Material* mat = b.material;
      int shading = 0;
      if (mat && mat->shading == "unlit") shading = 1;
      if (mat && mat->shading == "water") shading = 2;
      Color c = mat ? mat->color : Color{0.8f, 0.8f, 0.8f, 1.f};
      Color em = mat ? mat->emission : Color::black();
      glUniform4f(meshUniforms.color, c.r, c.g, c.b, c.a);
      glUniform4f(meshUniforms.emission, em.r, em.g, em.b, em.a);
      glUniform1i(meshUniforms.shading, shading);
      glUniform1i(meshUniforms.water, shading == 2 ? 1 : 0);
      glUniform1f(meshUniforms.gloss, mat ? mat->glossiness : 0.3f);
      bool hasTex = mat && mat->mainTexture;
      glUniform1i(meshUniforms.hasTex, hasTex ? 1 : 0);
      glBindTexture(GL_TEXTURE_2D, hasTex ? gpuTexture(*mat->mainTexture) : whiteTex);
      GpuMesh& g = gpuMesh(*b.mesh);
      glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.models.size() * sizeof(float)),
                   b.models.data(), GL_STREAM_DRAW);
      glBindVertexArray(g.vao);
      const auto instances = static_cast<GLsizei>(b.models.size() / 16);
      glDrawElementsInstanced(GL_TRIANGLES, g.count, GL_UNSIGNED_INT, nullptr, instances);
      ++stats.drawCalls;
      stats.triangles += static_cast<long long>(g.count / 3) * instances;
    }
  };
  // No face culling: the generated meshes are not all wound alike, and thin parts
  // (flags, blades, ring faces) must show from both sides.
  drawBatches(opaque);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  drawBatches(transparent);

  // Lines: camera-facing ribbons, unlit.
  std::vector<float> lineVerts;
  std::vector<uint32_t> lineIdx;
  for (LineDrawer* l : e.findComponents<LineDrawer>()) {
    if (!l->enabled() || l->positions.size() < 2) continue;
    const size_t n = l->positions.size();
    for (size_t i = 0; i < n; ++i) {
      Vec3 p = l->useWorldSpace ? l->positions[i] : l->transform().transformPoint(l->positions[i]);
      Vec3 next = l->useWorldSpace
                      ? l->positions[std::min(i + 1, n - 1)]
                      : l->transform().transformPoint(l->positions[std::min(i + 1, n - 1)]);
      Vec3 prev = l->useWorldSpace ? l->positions[i ? i - 1 : 0]
                                   : l->transform().transformPoint(l->positions[i ? i - 1 : 0]);
      Vec3 dir = (next - prev).normalized();
      Vec3 side = Vec3::cross(dir, (camPos - p).normalized()).normalized();
      float t = n > 1 ? float(i) / float(n - 1) : 0.f;
      float w = lerp(l->startWidth, l->endWidth, t) * 0.5f;
      Color c{lerp(l->startColor.r, l->endColor.r, t), lerp(l->startColor.g, l->endColor.g, t),
              lerp(l->startColor.b, l->endColor.b, t), lerp(l->startColor.a, l->endColor.a, t)};
      for (float s : {-1.f, 1.f}) {
        Vec3 q = p + side * (w * s);
        lineVerts.insert(lineVerts.end(), {q.x, q.y, q.z, 0, 1, 0, 0, 0, c.r, c.g, c.b, c.a});
      }
      if (i + 1 < n) {
        uint32_t b0 = static_cast<uint32_t>(lineVerts.size() / 12 - 2);
        lineIdx.insert(lineIdx.end(), {b0, b0 + 1, b0 + 2, b0 + 1, b0 + 3, b0 + 2});
      }
    }
    ++stats.objectsDrawn;
  }
  if (!lineIdx.empty()) {
    lineRibbons.upload(lineVerts, lineIdx);
    float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    glUniform4f(meshUniforms.color, 1, 1, 1, 1);
    glUniform4f(meshUniforms.emission, 0, 0, 0, 0);
    glUniform1i(meshUniforms.shading, 1);
    glUniform1i(meshUniforms.water, 0);
    glUniform1i(meshUniforms.hasTex, 0);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof identity, identity, GL_STREAM_DRAW);
    glBindVertexArray(lineRibbons.vao);
    glDrawElementsInstanced(GL_TRIANGLES, lineRibbons.count, GL_UNSIGNED_INT, nullptr, 1);
    ++stats.drawCalls;
    stats.triangles += lineRibbons.count / 3;
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

// ---- UI and GUI -------------------------------------------------------------------------

void GlRenderer::Impl::flushUi() {
  if (uiVerts.empty()) return;
  // 2D layers: no depth, drawn in order with blending.
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(uiProgram);
  glUniform2f(uiUniforms.screen, screen.x, screen.y);
  glUniform1i(uiUniforms.tex, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, uiTexture ? uiTexture : whiteTex);
  glBindVertexArray(uiVao);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiVerts.size() * sizeof(UiVertex)),
               uiVerts.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(uiVerts.size()));
  ++stats.drawCalls;
  uiVerts.clear();
}

// Rectangles here are screen pixels, origin bottom-left.
void GlRenderer::Impl::quad(Rect r, Vec2 uv0, Vec2 uv1, Color c, GLuint tex) {
  if (tex != uiTexture) {
    flushUi();
    uiTexture = tex;
  }
  float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
  UiVertex a{x0, y0, uv0.x, uv0.y, c.r, c.g, c.b, c.a};
  UiVertex b{x1, y0, uv1.x, uv0.y, c.r, c.g, c.b, c.a};
  UiVertex d{x1, y1, uv1.x, uv1.y, c.r, c.g, c.b, c.a};
  UiVertex f{x0, y1, uv0.x, uv1.y, c.r, c.g, c.b, c.a};
  uiVerts.insert(uiVerts.end(), {a, b, d, a, d, f});
}

void GlRenderer::Impl::image(Rect r, const Texture* t, Vec2 uv0, Vec2 uv1, Color c) {
  if (!t) {
    const auto& w = atlas.white();
    quad(r, {w.u0, w.v0}, {w.u1, w.v1}, c, atlas.texture());
    return;
  }
  if (auto g = atlas.regionOf(*t)) {
    float du = g->u1 - g->u0, dv = g->v1 - g->v0;
    quad(r, {g->u0 + uv0.x * du, g->v0 + uv0.y * dv}, {g->u0 + uv1.x * du, g->v0 + uv1.y * dv}, c,
         atlas.texture());
    return;
  }
  quad(r, uv0, uv1, c, gpuTexture(*t));
}

float GlRenderer::Impl::textWidth(const std::string& s, float size) const {
  float scale = size / kFontBake, w = 0;
  for (unsigned char ch : s) {
    if (ch < 32 || ch >= 128) continue;
    w += glyphs[ch - 32].advance * scale;
  }
  return w;
}

void GlRenderer::Impl::text(const std::string& s, Rect r, float size, const std::string& align,
                            Color c) {
  if (!fontReady || s.empty() || size <= 0) return;
  // Lines are laid out top to bottom within the rectangle.
  std::vector<std::string> lines;
  size_t start = 0;
  while (true) {
    size_t nl = s.find('\n', start);
    lines.push_back(s.substr(start, nl - start));
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  float scale = size / kFontBake;
  float lineH = size * 1.15f;
  float blockH = lineH * static_cast<float>(lines.size());
  float top;
  if (align.rfind("upper", 0) == 0)
    top = r.y + r.height;
  else if (align.rfind("lower", 0) == 0)
    top = r.y + blockH;
  else
    top = r.y + (r.height + blockH) * 0.5f;
  for (size_t li = 0; li < lines.size(); ++li) {
    const std::string& line = lines[li];
    float w = textWidth(line, size);
    float x;
    if (align.find("left") != std::string::npos)
      x = r.x;
    else if (align.find("right") != std::string::npos)
      x = r.x + r.width - w;
    else
      x = r.x + (r.width - w) * 0.5f;
    float baseline =
        top - static_cast<float>(li) * lineH - (lineH - size) * 0.5f - fontAscent * scale;
    for (unsigned char ch : line) {
      if (ch < 32 || ch >= 128) continue;
      const Glyph& g = glyphs[ch - 32];
      float gx = x + g.xoff * scale;
      float gy = baseline - (g.yoff + (g.y1 - g.y0)) * scale;
      Rect q{gx, gy, (g.x1 - g.x0) * scale, (g.y1 - g.y0) * scale};
      float fu = fontRegion.u1 - fontRegion.u0, fv = fontRegion.v1 - fontRegion.v0;
      quad(q, {fontRegion.u0 + g.x0 / 1024.f * fu, fontRegion.v0 + g.y1 / 512.f * fv},
           {fontRegion.u0 + g.x1 / 1024.f * fu, fontRegion.v0 + g.y0 / 512.f * fv}, c,
           atlas.texture());
      x += g.advance * scale;
    }
  }
}

void GlRenderer::Impl::drawCanvasTree(Engine& e, SceneObject& o) {
  if (!o.activeInHierarchy()) return;
  auto* rect = o.getComponent<UiRect>();
  if (rect) {
    Rect r = rect->screenRect();
    float canvasScale = 1.f;
    if (auto* canvas = o.getComponentInParent<Canvas>()) canvasScale = canvas->scale();
    if (auto* img = o.getComponent<UiImage>(); img && img->enabled()) {
      Color c = img->color;
      if (auto* b = o.getComponent<UiButton>()) {
        Color tint = !b->interactable ? b->disabledColor
                     : b->pressed()   ? b->pressedColor
                                      : b->normalColor;
        c = {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a};
      }
      const Texture* tex = nullptr;
      Vec2 uv0{0, 0}, uv1{1, 1};
      if (img->sprite && img->sprite->texture) {
        const Texture& t = *img->sprite->texture;
        tex = &t;
        Rect sr = img->sprite->rect;
        if (sr.width > 0 && sr.height > 0 && t.width > 0 && t.height > 0) {
          uv0 = {sr.x / float(t.width), sr.y / float(t.height)};
          uv1 = {(sr.x + sr.width) / float(t.width), (sr.y + sr.height) / float(t.height)};
        }
      }
      image(r, tex, uv0, uv1, c);
      ++stats.objectsDrawn;
    }
    if (auto* t = o.getComponent<UiText>(); t && t->enabled()) {
      text(t->text, r, static_cast<float>(t->fontSize) * canvasScale, t->alignment, t->color);
      ++stats.objectsDrawn;
    }
  }
  for (Transform* c : o.transform().children()) drawCanvasTree(e, c->object());
}

void GlRenderer::Impl::drawUi(Engine& e) {
  std::vector<Canvas*> canvases = e.findComponents<Canvas>();
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });
  for (Canvas* c : canvases)
    if (c->enabled()) drawCanvasTree(e, c->object());
  flushUi();
}

void GlRenderer::Impl::drawGui(Engine& e) {
  GuiSystem* gui = GuiSystem::current();
  if (!gui) return;
  for (const GuiCommand& cmd : gui->commands()) {
    // GUI rectangles are top-left based; flip to the bottom-left screen frame.
    Rect r{cmd.rect.x, screen.y - cmd.rect.y - cmd.rect.height, cmd.rect.width, cmd.rect.height};
    if (cmd.kind == "texture" ||
        ((cmd.kind == "button" || cmd.kind == "box") && !cmd.texture.empty())) {
      auto tex = e.assets().find<Texture>(cmd.texture);
      image(r, tex.get(), {0, 0}, {1, 1}, cmd.color);
    } else if (cmd.kind == "button" || cmd.kind == "box") {
      Color bg{0.1f * cmd.color.r, 0.12f * cmd.color.g, 0.16f * cmd.color.b, 0.75f * cmd.color.a};
      image(r, nullptr, {0, 0}, {1, 1}, bg);
    }
    if (!cmd.text.empty()) {
      std::string align =
          cmd.align.empty() ? (cmd.kind == "button" ? "middle-center" : "upper-left") : cmd.align;
      text(cmd.text, r, static_cast<float>(cmd.fontSize), align, cmd.color);
    }
  }
  flushUi();
}

void GlRenderer::overlayRect(Rect r, Color c) { impl_->image(r, nullptr, {0, 0}, {1, 1}, c); }

void GlRenderer::overlayText(const std::string& text, Rect r, float size, const std::string& align,
                             Color c) {
  impl_->text(text, r, size, align, c);
}

void GlRenderer::overlayFlush() { impl_->flushUi(); }

void GlRenderer::renderFrame(Engine& engine, Vec2 size) {
  auto& m = *impl_;
  m.stats = {};
  m.screen = size;
  m.updateWake(engine);
  glViewport(0, 0, static_cast<GLsizei>(size.x), static_cast<GLsizei>(size.y));
  glClearColor(0.05f, 0.07f, 0.1f, 1.f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  std::vector<Camera*> cams = engine.findComponents<Camera>();
  std::erase_if(cams, [](Camera* c) { return !c->enabled(); });
  std::stable_sort(cams.begin(), cams.end(),
                   [](Camera* a, Camera* b) { return a->depth < b->depth; });
  RenderSystem* rs = RenderSystem::current();
  for (Camera* c : cams) {
    if (rs) rs->setRenderingCamera(c);
    glClear(GL_DEPTH_BUFFER_BIT);
    m.drawScene(engine, *c, size);
  }
  if (rs) rs->setRenderingCamera(nullptr);
  glViewport(0, 0, static_cast<GLsizei>(size.x), static_cast<GLsizei>(size.y));
  m.drawUi(engine);
  m.drawGui(engine);
}

}  // namespace rw
