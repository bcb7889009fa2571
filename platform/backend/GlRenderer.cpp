#include "platform/backend/GlRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/backend/Gl.h"
#include "platform/backend/GlShaders.h"
#include "platform/core/AppServices.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LineDrawer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Projection.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/WakeSource.h"
#include "platform/ui/Gui.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiText.h"

#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_rect_pack.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace rw {

namespace {

GLuint compile(GLenum type, const std::string& body, std::string& error) {
  GLuint s = glCreateShader(type);
  const char* parts[] = {glsl::kGlslVersion, body.c_str()};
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

GLuint link(const std::string& vs, const std::string& fs, std::string& error) {
  GLuint v = compile(GL_VERTEX_SHADER, vs, error);
  if (!v) return 0;
  GLuint f = compile(GL_FRAGMENT_SHADER, fs, error);
  if (!f) {
    glDeleteShader(v);
    return 0;
  }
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
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

// ---- Programs and where their uniforms are, looked up once at link time ----------------

// The values of one camera's pass that every scene program reads; a program is given them
// the first time it is used in a pass.
struct SceneProgram {
  GLuint id = 0;
  GLint viewProj = -1, time = -1, camPos = -1, fogColor = -1, fog = -1, toLight = -1,
        lightColor = -1, ambient = -1;
  uint64_t passSet = 0;  // the pass whose values it holds

  bool link(const std::string& vs, const std::string& fs, std::string& error) {
    id = rw::link(vs, fs, error);
    if (!id) return false;
    viewProj = glGetUniformLocation(id, "uViewProj");
    time = glGetUniformLocation(id, "uTime");
    camPos = glGetUniformLocation(id, "uCamPos");
    fogColor = glGetUniformLocation(id, "uFogColor");
    fog = glGetUniformLocation(id, "uFog");
    toLight = glGetUniformLocation(id, "uToLight");
    lightColor = glGetUniformLocation(id, "uLightColor");
    ambient = glGetUniformLocation(id, "uAmbient");
    return true;
  }
};

struct MeshProgram : SceneProgram {
  GLint color = -1, emission = -1, gloss = -1;
  bool link(glsl::MeshMode mode, bool textured, std::string& error) {
    if (!SceneProgram::link(glsl::meshVertex(mode, textured), glsl::meshFragment(mode, textured),
                            error))
      return false;
    color = glGetUniformLocation(id, "uColor");
    emission = glGetUniformLocation(id, "uEmission");
    gloss = glGetUniformLocation(id, "uGloss");
    glUseProgram(id);
    glUniform1i(glGetUniformLocation(id, "uTex"), 0);
    return true;
  }
};

struct FoamProgram : SceneProgram {
  GLint waterLevel = -1;
};

struct SkyProgram {
  GLuint id = 0;
  GLint forward, right, up, horizon, zenith, sunDir;
};

struct UiProgram {
  GLuint id = 0;
  GLint screen, tex;
};

constexpr glsl::MeshMode kMeshModes[] = {glsl::MeshMode::Lit, glsl::MeshMode::Unlit,
                                         glsl::MeshMode::Water};
size_t meshProgramIndex(glsl::MeshMode mode, bool textured) {
  return static_cast<size_t>(mode) * 2 + (textured ? 1 : 0);
}

// ---- Geometry -------------------------------------------------------------------------

// Where a part of a mesh lies, in the mesh's own frame.
struct Bounds {
  Vec3 lo{}, hi{};
  Vec3 center{};  // the bounding sphere, for culling
  float radius = 0;
  static Bounds of(Vec3 lo, Vec3 hi) {
    return {lo, hi, (lo + hi) * 0.5f, (hi - lo).length() * 0.5f};
  }
};

// A run of a mesh's triangles lying together, culled on its own.
struct MeshChunk {
  GLsizei first, count;  // indices
  Bounds bounds;
};

struct GpuMesh {
  std::weak_ptr<char> alive;
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei count = 0;
  Bounds bounds;
  std::vector<MeshChunk> chunks;  // empty: drawn whole
};

// Meshes this large (the water and the sea under it) are drawn by the parts of them in
// view: their triangles go into a grid of chunks over the mesh's two widest axes.
constexpr size_t kChunkedFrom = 2048;  // triangles
constexpr size_t kTrianglesPerChunk = 256;

float axis(Vec3 v, int i) { return i == 0 ? v.x : i == 1 ? v.y : v.z; }

// The mesh's indices with each chunk's triangles together, and the chunks.
std::vector<uint32_t> chunked(const Mesh& m, std::vector<MeshChunk>& chunks) {
  const Vec3 lo = m.boundsMin(), size = m.boundsMax() - lo;
  int a = 0, b = 2;  // the two widest axes
  if (size.y > std::min(size.x, size.z)) (size.x < size.z ? a : b) = 1;
  const size_t triangles = m.indices.size() / 3;
  const int side =
      std::max(1, static_cast<int>(std::ceil(std::sqrt(double(triangles) / kTrianglesPerChunk))));
  auto cellOf = [&](Vec3 p, int ax) {
    const float extent = axis(size, ax);
    const int c = extent > 0 ? static_cast<int>((axis(p, ax) - axis(lo, ax)) / extent * side) : 0;
    return static_cast<size_t>(std::clamp(c, 0, side - 1));
  };
  std::vector<std::vector<uint32_t>> cells(static_cast<size_t>(side * side));
  for (size_t t = 0; t < triangles; ++t) {
    const uint32_t* tri = &m.indices[t * 3];
    const Vec3 c = (m.positions[tri[0]] + m.positions[tri[1]] + m.positions[tri[2]]) * (1.f / 3);
    auto& cell = cells[cellOf(c, b) * static_cast<size_t>(side) + cellOf(c, a)];
    cell.insert(cell.end(), tri, tri + 3);
  }
  std::vector<uint32_t> out;
  out.reserve(m.indices.size());
  for (const auto& cell : cells) {
    if (cell.empty()) continue;
    Vec3 clo = m.positions[cell[0]], chi = clo;
    for (uint32_t i : cell) {
      const Vec3 p = m.positions[i];
      clo = {std::min(clo.x, p.x), std::min(clo.y, p.y), std::min(clo.z, p.z)};
      chi = {std::max(chi.x, p.x), std::max(chi.y, p.y), std::max(chi.z, p.z)};
    }
    chunks.push_back({static_cast<GLsizei>(out.size()), static_cast<GLsizei>(cell.size()),
                      Bounds::of(clo, chi)});
    out.insert(out.end(), cell.begin(), cell.end());
  }
  return out;
}

// The vertex layout every mesh draw shares: position, normal, uv and colour per vertex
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

// The foam ribbon's vertices: world x and z, then where the point lies in the foam's bell
// (across the wake and past its ends, in radii), then the foam's strength there.
constexpr GLsizei kFoamFloats = 5;
void setFoamLayout() {
  const GLsizei stride = kFoamFloats * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 1, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(4 * sizeof(float)));
}

// Geometry made anew every frame (line ribbons, the wake's foam): one vertex array and its
// two buffers for the renderer's whole life, refilled in place.
struct StreamedMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei count = 0;
  void create(const std::function<void()>& layout) {
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glGenBuffers(1, &ibo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    layout();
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

// ---- The scene pass's data --------------------------------------------------------------

// One camera's pass: its matrices and view for culling, the light, the sky and the fog.
struct ScenePass {
  uint64_t id = 0;
  Mat4 viewProj;
  Vec3 camPos, forward, right, up;
  float tanX = 1, tanY = 1, secX = 1, secY = 1;
  float drawDistance = 900;  // also where the fog is thickest
  Vec3 lightDir;             // the way the light travels
  Color lightColor;
  float ambient = 0.42f;
  Color horizon;
  Vec3 zenith;
  float time = 0;

  std::array<Vec3, 4> sides;  // outward normals of the view's four sides

  // `d`: from the camera to a bounding sphere's centre; `z`: its depth along the view.
  bool sees(Vec3 d, float z, float radius) const {
    if (z < -radius || z - radius > drawDistance) return false;
    return std::fabs(Vec3::dot(d, right)) <= z * tanX + radius * secX &&
           std::fabs(Vec3::dot(d, up)) <= z * tanY + radius * secY;
  }
  // The same for a box along the world's axes, `d` to its centre and `half` its half sizes:
  // closer than a sphere for the flat chunks of the water.
  bool seesBox(Vec3 d, Vec3 half) const {
    auto reach = [&](Vec3 n) {
      return std::fabs(n.x) * half.x + std::fabs(n.y) * half.y + std::fabs(n.z) * half.z;
    };
    const float z = Vec3::dot(d, forward), zReach = reach(forward);
    if (z < -zReach || z - zReach > drawDistance) return false;
    for (const Vec3& n : sides)
      if (Vec3::dot(d, n) > reach(n)) return false;
    return true;
  }
};

// The queues, drawn in this order; the sky goes between the opaque and the see-through.
// The water comes first of all: it hides the sea below it and whatever stands in it
// below the waterline, and the wake's foam is laid on it before anything stands over it.
enum class Queue { Water, Opaque, Translucent, Transparent };

Queue queueOf(const Material* m) {
  if (!m) return Queue::Opaque;
  if (m->shading == Shading::Translucent) return Queue::Translucent;
  if (m->shading == Shading::Transparent || m->color.a < 0.999f) return Queue::Transparent;
  return m->shading == Shading::Water ? Queue::Water : Queue::Opaque;
}

// What to draw of a mesh: its indices from `first`, `count` of them.
struct IndexRange {
  GLsizei first = 0, count = 0;
  bool operator==(const IndexRange&) const = default;
};

struct DrawItem {
  const Mesh* mesh;
  IndexRange part;
  const Material* material;
  Queue queue;
  float order;  // within its queue, smaller is drawn first
  float level;  // the height of a water surface
  Mat4 model;
};

// Water surfaces go highest first: seen from above, a higher surface hides a lower one (the
// course's water the sea beneath it), whatever their distances. Then nearest first.
bool drawnBefore(Queue queue, float levelA, float orderA, float levelB, float orderB) {
  if (queue == Queue::Water && levelA != levelB) return levelA > levelB;
  return orderA < orderB;
}

// Renderers sharing a mesh (and the part of it in view) and a material, drawn as one
// instanced draw.
struct Batch {
  const Mesh* mesh;
  IndexRange part;
  const Material* material;
  Queue queue;
  float order;
  float level;          // of a water surface, which orders the water before `order` does
  size_t first, count;  // its instances' model matrices: 16 floats each, from `instances[first]`
};

bool sameBatch(const Batch& b, const DrawItem& i) {
  return b.queue == i.queue && b.mesh == i.mesh && b.part == i.part && b.material == i.material;
}

// A mesh's bounds under a model matrix, as a box along the world's axes.
struct WorldBox {
  Vec3 center, half;
  WorldBox(const Mat4& model, const Bounds& b) : center(model.transformPoint(b.center)) {
    const Vec3 h = (b.hi - b.lo) * 0.5f;
    auto reach = [&](int row) {
      return std::fabs(model.at(row, 0)) * h.x + std::fabs(model.at(row, 1)) * h.y +
             std::fabs(model.at(row, 2)) * h.z;
    };
    half = {reach(0), reach(1), reach(2)};
  }
  float distanceTo(Vec3 p) const {
    const Vec3 d = p - center;
    const Vec3 out{std::max(0.f, std::fabs(d.x) - half.x), std::max(0.f, std::fabs(d.y) - half.y),
                   std::max(0.f, std::fabs(d.z) - half.z)};
    return out.length();
  }
};

// The foam of a wake point reaches this many radii before its bell falls under 1 %.
constexpr float kFoamReach = 2.2f;

// ---- The interface ----------------------------------------------------------------------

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
  }
  GLuint texture() const { return texture_; }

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
                        GL_UNSIGNED_BYTE, t.rgba().data());
        it->second.revision = t.revision;
      }
      return it->second.region;
    }
    bool valid =
        t.width > 0 && t.height > 0 &&
        t.rgba().size() >= static_cast<size_t>(t.width) * static_cast<size_t>(t.height) * 4;
    std::optional<Region> region =
        valid ? placePixels(t.width, t.height, t.rgba().data()) : std::nullopt;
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
  std::unordered_map<const Texture*, Placed> placed_;
};

}  // namespace

struct GlRenderer::Impl {
  std::array<MeshProgram, 6> meshPrograms;  // by meshProgramIndex
  FoamProgram foamProgram;
  SkyProgram skyProgram;
  UiProgram uiProgram, uiFlatProgram;
  GLuint usedProgram = 0;
  GLuint instanceVbo = 0;
  StreamedMesh lineRibbons, foamRibbons;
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

  // The scene pass's working lists, kept from frame to frame so a pass allocates nothing
  // once they have grown to the scene.
  ScenePass pass;
  std::vector<DrawItem> items;
  std::vector<Batch> batches;
  std::vector<float> instances;
  std::optional<float> waterLevel;  // of the nearest water drawn in this pass
  std::vector<float> ribbonVerts;
  std::vector<uint32_t> ribbonIdx;

  // The interface waiting to be drawn, in order, in runs of one texture; a texture of 0 is
  // a plain colour, drawn without reading a texture.
  struct UiRun {
    GLuint texture;
    size_t first, count;  // vertices
  };
  std::vector<UiVertex> uiVerts;
  std::vector<UiRun> uiRuns;
  Vec2 screen{};

  bool init(std::string& error);
  void loadFont();
  GpuMesh& gpuMesh(const Mesh& m);
  GLuint gpuTexture(const Texture& t);

  // The scene pass of one camera, in its steps.
  void drawScene(Engine& e, Camera& cam, Vec2 size);
  void beginPass(Engine& e, Camera& cam, Vec2 size);
  void cull(Engine& e);
  template <class Add>
  void addChunksInView(const GpuMesh& g, const Mat4& model, Add& add);
  void batch();
  void drawQueue(Queue q);
  void drawWake(Engine& e);
  void addFoamRibbon(const WakeSource& w);
  void drawSky();
  void drawLineRibbons(Engine& e);
  void use(SceneProgram& p);
  void useProgram(GLuint id);
  MeshProgram& programFor(const Material* m);
  void drawInstanced(GLuint vao, IndexRange part, const float* models, size_t instances);

  void drawUi(Engine& e);
  void drawGui(Engine& e);
  void flushUi();
  // Corners bottom-left, bottom-right, top-right, top-left, in screen pixels.
  void quad(const std::array<Vec2, 4>& at, Vec2 uv0, Vec2 uv1, Color c, GLuint tex);
  // A picture (or a plain colour when null); uv0/uv1 pick a part of it.
  void image(const std::array<Vec2, 4>& at, const Texture* t, Vec2 uv0, Vec2 uv1, Color c);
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
  m.foamRibbons.destroy();
  for (auto& p : m.meshPrograms) glDeleteProgram(p.id);
  glDeleteProgram(m.foamProgram.id);
  glDeleteProgram(m.skyProgram.id);
  glDeleteProgram(m.uiProgram.id);
  glDeleteProgram(m.uiFlatProgram.id);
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
  for (glsl::MeshMode mode : kMeshModes)
    for (bool textured : {false, true})
      if (!meshPrograms[meshProgramIndex(mode, textured)].link(mode, textured, error)) return false;
  if (!foamProgram.link(glsl::foamVertex(), glsl::foamFragment(), error)) return false;
  foamProgram.waterLevel = glGetUniformLocation(foamProgram.id, "uWaterLevel");
  skyProgram.id = link(glsl::skyVertex(), glsl::skyFragment(), error);
  uiProgram.id = skyProgram.id ? link(glsl::uiVertex(), glsl::uiFragment(), error) : 0;
  uiFlatProgram.id = uiProgram.id ? link(glsl::uiVertex(), glsl::uiFlatFragment(), error) : 0;
  if (!uiFlatProgram.id) return false;
  skyProgram.forward = glGetUniformLocation(skyProgram.id, "uForward");
  skyProgram.right = glGetUniformLocation(skyProgram.id, "uRight");
  skyProgram.up = glGetUniformLocation(skyProgram.id, "uUp");
  skyProgram.horizon = glGetUniformLocation(skyProgram.id, "uHorizon");
  skyProgram.zenith = glGetUniformLocation(skyProgram.id, "uZenith");
  skyProgram.sunDir = glGetUniformLocation(skyProgram.id, "uSunDir");
  uiProgram.screen = glGetUniformLocation(uiProgram.id, "uScreen");
  uiProgram.tex = glGetUniformLocation(uiProgram.id, "uTex");
  uiFlatProgram.screen = glGetUniformLocation(uiFlatProgram.id, "uScreen");
  glGenBuffers(1, &instanceVbo);
  lineRibbons.create([&] { setVertexLayout(instanceVbo); });
  foamRibbons.create(setFoamLayout);
  glGenVertexArrays(1, &skyVao);
  glGenBuffers(1, &skyVbo);
  glBindVertexArray(skyVao);
  glBindBuffer(GL_ARRAY_BUFFER, skyVbo);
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
  g.chunks.clear();
  const std::vector<uint32_t> indices =
      m.indices.size() / 3 >= kChunkedFrom ? chunked(m, g.chunks) : m.indices;
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
               indices.data(), GL_STATIC_DRAW);
  setVertexLayout(instanceVbo);
  glBindVertexArray(0);
  g.count = static_cast<GLsizei>(indices.size());
  g.bounds = Bounds::of(m.boundsMin(), m.boundsMax());
  meshes[&m] = g;
  return meshes[&m];
}

GLuint GlRenderer::Impl::gpuTexture(const Texture& t) {
  auto& g = textures[&t];
  bool stale = g.alive.expired() || g.revision != t.revision || !g.id;
  if (!stale) return g.id;
  if (t.width <= 0 || t.height <= 0 ||
      t.rgba().size() < static_cast<size_t>(t.width) * static_cast<size_t>(t.height) * 4)
    return whiteTex;
  if (!g.id) glGenTextures(1, &g.id);
  glBindTexture(GL_TEXTURE_2D, g.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               t.rgba().data());
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  g.alive = t.lifetimeToken();
  g.revision = t.revision;
  return g.id;
}

// ---- The scene pass ---------------------------------------------------------------------

void GlRenderer::Impl::drawScene(Engine& e, Camera& cam, Vec2 size) {
  beginPass(e, cam, size);
  cull(e);
  batch();
  // No face culling: the generated meshes are not all wound alike, and thin parts
  // (flags, blades, ring faces) must show from both sides.
  drawQueue(Queue::Water);
  drawWake(e);
  drawQueue(Queue::Opaque);
  drawSky();
  // See-through solids: their depth first, then their colour only where they are nearest,
  // so each blends over the scene as one surface. They go before the other see-through
  // things, which blend over them where they are in front.
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  drawQueue(Queue::Translucent);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glDepthFunc(GL_LEQUAL);
  drawQueue(Queue::Translucent);
  glDepthFunc(GL_LESS);
  drawQueue(Queue::Transparent);
  drawLineRibbons(e);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

void GlRenderer::Impl::beginPass(Engine& e, Camera& cam, Vec2 size) {
  const Rect vp = cam.viewport;
  const GLint x = static_cast<GLint>(vp.x * size.x), y = static_cast<GLint>(vp.y * size.y);
  const GLsizei w = static_cast<GLsizei>(vp.width * size.x),
                h = static_cast<GLsizei>(vp.height * size.y);
  glViewport(x, y, w, h);
  // The view starts as the sky below the horizon, the colour the fog fades to; the sky
  // is drawn over it only above the horizon. A camera over part of the screen clears only
  // its part.
  const Color& horizon = cam.background;
  const bool part =
      x > 0 || y > 0 || w < static_cast<GLsizei>(size.x) || h < static_cast<GLsizei>(size.y);
  if (part) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
  }
  glClearColor(horizon.r, horizon.g, horizon.b, 1.f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (part) glDisable(GL_SCISSOR_TEST);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);

  ScenePass& p = pass;
  ++p.id;
  const Quat rot = cam.transform().rotation();
  p.camPos = cam.drawPosition();
  p.viewProj = Mat4::perspective(cam.fieldOfView, cam.aspect(), cam.nearClip, cam.farClip) *
               Mat4::view(p.camPos, rot);
  p.forward = rot * Vec3::forward();
  p.right = rot * Vec3::right();
  p.up = rot * Vec3::up();
  p.tanY = std::tan(cam.fieldOfView * 0.5f * kDeg2Rad);
  p.tanX = p.tanY * cam.aspect();
  p.secX = std::sqrt(1 + p.tanX * p.tanX);
  p.secY = std::sqrt(1 + p.tanY * p.tanY);
  p.sides = {(p.right - p.forward * p.tanX).normalized(),
             (-p.right - p.forward * p.tanX).normalized(), (p.up - p.forward * p.tanY).normalized(),
             (-p.up - p.forward * p.tanY).normalized()};
  p.drawDistance = std::min(cam.farClip, 900.f);
  // Light: the first active light, else a sun from the upper left.
  p.lightDir = Vec3{-0.4f, -1.f, 0.5f}.normalized();
  p.lightColor = {1.f, 0.97f, 0.9f, 1.f};
  p.ambient = 0.42f;
  if (auto* light = e.findComponent<Light>()) {
    p.lightDir = light->transform().forward();
    p.lightColor = {light->color.r * light->intensity, light->color.g * light->intensity,
                    light->color.b * light->intensity, 1.f};
    p.ambient = light->ambient;
  }
  p.horizon = cam.background;
  p.zenith = {p.horizon.r * 0.45f, p.horizon.g * 0.6f, std::min(1.f, p.horizon.b * 1.05f)};
  p.time = static_cast<float>(e.time().time);
}

// Culling: a renderer whose bounding sphere lies behind the camera, outside the view or
// beyond the fog is not drawn. One that is drawn small takes its mesh's coarser cut.
void GlRenderer::Impl::cull(Engine& e) {
  items.clear();
  waterLevel.reset();
  float nearestWater = 0;
  for (MeshRenderer* r : e.findComponents<MeshRenderer>()) {
    if (!r->enabled() || !r->mesh || r->mesh->indices.empty()) continue;
    Transform& t = r->transform();
    const Vec3 scale = t.lossyScale();
    const float maxScale = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    const Bounds& whole = gpuMesh(*r->mesh).bounds;
    const Vec3 toCentre = t.transformPoint(whole.center) - pass.camPos;
    const float depth = Vec3::dot(toCentre, pass.forward);
    const float radius = whole.radius * maxScale;
    if (!pass.sees(toCentre, depth, radius)) continue;
    const Mesh& drawn = r->mesh->forViewShare(depth > radius ? radius / (depth * pass.tanY) : 1.f);
    const GpuMesh& g = gpuMesh(drawn);
    const Material* mat = r->currentMaterial();
    const Queue queue = queueOf(mat);
    const Mat4 model = Mat4::trs(t.position(), t.rotation(), scale);
    const float level = model.transformPoint(g.bounds.center).y;
    auto add = [&](IndexRange part, float order) {
      items.push_back({&drawn, part, mat, queue, order, level, model});
      // The foam lies on the nearest water; of two under the camera, the higher.
      if (queue == Queue::Water &&
          (!waterLevel || order < nearestWater || (order == nearestWater && level > *waterLevel))) {
        waterLevel = level;
        nearestWater = order;
      }
    };
    // Opaque surfaces go nearest first, so what they hide fails the depth test before it
    // is shaded; see-through ones farthest first, so each blends over what lies behind.
    if (queue == Queue::Transparent)
      add({0, g.count}, -depth);
    else if (g.chunks.empty())
      add({0, g.count}, WorldBox(model, g.bounds).distanceTo(pass.camPos));
    else
      addChunksInView(g, model, add);
    ++stats.objectsDrawn;
  }
}

// The chunks of a large mesh that are in view, neighbours in the index buffer drawn as one.
template <class Add>
void GlRenderer::Impl::addChunksInView(const GpuMesh& g, const Mat4& model, Add& add) {
  std::optional<IndexRange> run;
  float runOrder = 0;
  for (const MeshChunk& c : g.chunks) {
    const WorldBox box(model, c.bounds);
    if (!pass.seesBox(box.center - pass.camPos, box.half)) continue;
    const float order = box.distanceTo(pass.camPos);
    if (run && run->first + run->count == c.first) {
      run->count += c.count;
      runOrder = std::min(runOrder, order);
      continue;
    }
    if (run) add(*run, runOrder);
    run = IndexRange{c.first, c.count};
    runOrder = order;
  }
  if (run) add(*run, runOrder);
}

// Batching: items with the same mesh and material become one instanced draw, opaque ones
// across the whole view (the batch goes at its nearest instance), see-through ones only
// where they follow one another from back to front.
void GlRenderer::Impl::batch() {
  const std::less<const void*> before;
  std::sort(items.begin(), items.end(), [&](const DrawItem& a, const DrawItem& b) {
    if (a.queue != b.queue) return a.queue < b.queue;
    if (a.queue != Queue::Transparent) {
      if (a.mesh != b.mesh) return before(a.mesh, b.mesh);
      if (a.part.first != b.part.first) return a.part.first < b.part.first;
      if (a.material != b.material) return before(a.material, b.material);
    }
    return drawnBefore(a.queue, a.level, a.order, b.level, b.order);
  });
  batches.clear();
  instances.clear();
  for (const DrawItem& item : items) {
    if (batches.empty() || !sameBatch(batches.back(), item))
      batches.push_back({item.mesh, item.part, item.material, item.queue, item.order, item.level,
                         instances.size(), 0});
    instances.insert(instances.end(), item.model.m, item.model.m + 16);
    ++batches.back().count;
  }
  std::stable_sort(batches.begin(), batches.end(), [](const Batch& a, const Batch& b) {
    if (a.queue != b.queue) return a.queue < b.queue;
    return drawnBefore(a.queue, a.level, a.order, b.level, b.order);
  });
}

void GlRenderer::Impl::useProgram(GLuint id) {
  if (usedProgram == id) return;
  glUseProgram(id);
  usedProgram = id;
}

void GlRenderer::Impl::use(SceneProgram& prog) {
  useProgram(prog.id);
  if (prog.passSet == pass.id) return;
  prog.passSet = pass.id;
  const ScenePass& p = pass;
  glUniformMatrix4fv(prog.viewProj, 1, GL_FALSE, p.viewProj.m);
  glUniform1f(prog.time, p.time);
  glUniform3f(prog.camPos, p.camPos.x, p.camPos.y, p.camPos.z);
  glUniform3f(prog.fogColor, p.horizon.r, p.horizon.g, p.horizon.b);
  glUniform2f(prog.fog, p.drawDistance * 0.25f, p.drawDistance);
  const Vec3 toLight = (-p.lightDir).normalized();
  glUniform3f(prog.toLight, toLight.x, toLight.y, toLight.z);
  glUniform3f(prog.lightColor, p.lightColor.r, p.lightColor.g, p.lightColor.b);
  glUniform1f(prog.ambient, p.ambient);
}

// The shading variant is the material's own; the program is picked from it directly.
MeshProgram& GlRenderer::Impl::programFor(const Material* m) {
  const Shading s = m ? m->shading : Shading::Lit;
  const glsl::MeshMode mode = s == Shading::Unlit   ? glsl::MeshMode::Unlit
                              : s == Shading::Water ? glsl::MeshMode::Water
                                                    : glsl::MeshMode::Lit;
  return meshPrograms[meshProgramIndex(mode, m && m->mainTexture)];
}

void GlRenderer::Impl::drawInstanced(GLuint vao, IndexRange part, const float* models,
                                     size_t instanceCount) {
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCount * 16 * sizeof(float)), models,
               GL_STREAM_DRAW);
  glBindVertexArray(vao);
  glDrawElementsInstanced(
      GL_TRIANGLES, part.count, GL_UNSIGNED_INT,
      reinterpret_cast<void*>(static_cast<size_t>(part.first) * sizeof(uint32_t)),
      static_cast<GLsizei>(instanceCount));
  ++stats.drawCalls;
  stats.triangles += static_cast<long long>(part.count / 3) * static_cast<long long>(instanceCount);
}

void GlRenderer::Impl::drawQueue(Queue q) {
  for (const Batch& b : batches) {
    if (b.queue != q) continue;
    const Material* mat = b.material;
    MeshProgram& prog = programFor(mat);
    use(prog);
    const Color c = mat ? mat->color : Color{0.8f, 0.8f, 0.8f, 1.f};
    const Color em = mat ? mat->emission : Color::black();
    glUniform4f(prog.color, c.r, c.g, c.b, c.a);
    glUniform4f(prog.emission, em.r, em.g, em.b, em.a);
    glUniform1f(prog.gloss, mat ? mat->glossiness : 0.3f);
    if (mat && mat->mainTexture) {
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, gpuTexture(*mat->mainTexture));
    }
    drawInstanced(gpuMesh(*b.mesh).vao, b.part, &instances[b.first], b.count);
  }
}

// The wake: every wake source's foam as one ribbon over the water, laid before anything
// stands on the water so whatever is drawn next covers it as it covers the water.
void GlRenderer::Impl::drawWake(Engine& e) {
  if (!waterLevel) return;  // foam shows only on water
  ribbonVerts.clear();
  ribbonIdx.clear();
  for (WakeSource* w : e.findComponents<WakeSource>())
    if (w->enabled()) addFoamRibbon(*w);
  if (ribbonIdx.empty()) return;
  use(foamProgram);
  glUniform1f(foamProgram.waterLevel, *waterLevel);
  foamRibbons.upload(ribbonVerts, ribbonIdx);
  // The ribbon follows the waves themselves, the water only their sampling at its
  // vertices: the foam must not be hidden where the two part by a little.
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glBindVertexArray(foamRibbons.vao);
  glDrawElements(GL_TRIANGLES, foamRibbons.count, GL_UNSIGNED_INT, nullptr);
  ++stats.drawCalls;
  stats.triangles += foamRibbons.count / 3;
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
}

// Each point of the wake is a cross-section kFoamReach radii to either side; the ribbon
// runs on past its first and last point by as much, so its ends are rounded off by the
// same bell that fades it across.
void GlRenderer::Impl::addFoamRibbon(const WakeSource& w) {
  const auto& points = w.points();
  const size_t n = points.size();
  if (n == 0) return;
  const auto first = static_cast<uint32_t>(ribbonVerts.size() / kFoamFloats);
  auto section = [&](Vec2 at, Vec2 side, float reach, float beyond, float strength) {
    for (float s : {-1.f, 1.f}) {
      const Vec2 q = at + side * (reach * s);
      ribbonVerts.insert(ribbonVerts.end(), {q.x, q.y, s * kFoamReach, beyond, strength});
    }
  };
  for (size_t i = 0; i < n; ++i) {
    const WakeSource::Point& pt = points[i];
    Vec2 along = points[std::min(i + 1, n - 1)].xz - points[i ? i - 1 : 0].xz;
    along = along.length() > 1e-4f ? along / along.length() : Vec2{1, 0};
    const Vec2 side{-along.y, along.x};
    const float reach = kFoamReach * w.radiusAt(pt.age), strength = w.strengthAt(pt.age);
    if (i == 0) section(pt.xz - along * reach, side, reach, kFoamReach, strength);
    section(pt.xz, side, reach, 0.f, strength);
    if (i + 1 == n) section(pt.xz + along * reach, side, reach, kFoamReach, strength);
  }
  const auto sections = static_cast<uint32_t>(ribbonVerts.size() / kFoamFloats - first) / 2;
  for (uint32_t k = 0; k + 1 < sections; ++k) {
    const uint32_t a = first + 2 * k;
    ribbonIdx.insert(ribbonIdx.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
  }
}

// The part of the view above the horizon, as a convex polygon in normalized device
// coordinates: the view's square cut by the line where the view's direction turns level
// (at most five corners).
struct SkyPolygon {
  std::array<Vec2, 5> corners;
  size_t count = 0;
};
SkyPolygon aboveHorizon(const ScenePass& p) {
  const Vec3 r = p.right * p.tanX, u = p.up * p.tanY;
  auto height = [&](Vec2 q) { return p.forward.y + r.y * q.x + u.y * q.y; };
  const std::array<Vec2, 4> square{Vec2{-1, -1}, Vec2{1, -1}, Vec2{1, 1}, Vec2{-1, 1}};
  SkyPolygon out;
  for (size_t i = 0; i < square.size(); ++i) {
    const Vec2 a = square[i], b = square[(i + 1) % square.size()];
    const float ha = height(a), hb = height(b);
    if (ha >= 0) out.corners[out.count++] = a;
    if ((ha >= 0) != (hb >= 0)) out.corners[out.count++] = a + (b - a) * (ha / (ha - hb));
  }
  return out;
}

// The sky: after everything opaque, at the far plane, so it is shaded only where nothing
// else was drawn, and only above the horizon: below it the sky is the horizon's colour,
// which the pass cleared the view to.
void GlRenderer::Impl::drawSky() {
  const ScenePass& p = pass;
  const SkyPolygon sky = aboveHorizon(p);
  if (sky.count < 3) return;
  useProgram(skyProgram.id);
  glUniform3f(skyProgram.forward, p.forward.x, p.forward.y, p.forward.z);
  glUniform3f(skyProgram.right, p.right.x * p.tanX, p.right.y * p.tanX, p.right.z * p.tanX);
  glUniform3f(skyProgram.up, p.up.x * p.tanY, p.up.y * p.tanY, p.up.z * p.tanY);
  glUniform3f(skyProgram.horizon, p.horizon.r, p.horizon.g, p.horizon.b);
  glUniform3f(skyProgram.zenith, p.zenith.x, p.zenith.y, p.zenith.z);
  glUniform3f(skyProgram.sunDir, p.lightDir.x, p.lightDir.y, p.lightDir.z);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glBindVertexArray(skyVao);
  glBindBuffer(GL_ARRAY_BUFFER, skyVbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sky.count * sizeof(Vec2)),
               sky.corners.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLE_FAN, 0, static_cast<GLsizei>(sky.count));
  ++stats.drawCalls;
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
}

// Line drawers: camera-facing ribbons, unlit, blended over the scene.
void GlRenderer::Impl::drawLineRibbons(Engine& e) {
  ribbonVerts.clear();
  ribbonIdx.clear();
  for (LineDrawer* l : e.findComponents<LineDrawer>()) {
    if (!l->enabled() || l->positions.size() < 2) continue;
    const size_t n = l->positions.size();
    auto at = [&](size_t i) {
      return l->useWorldSpace ? l->positions[i] : l->transform().transformPoint(l->positions[i]);
    };
    for (size_t i = 0; i < n; ++i) {
      const Vec3 p = at(i);
      const Vec3 dir = (at(std::min(i + 1, n - 1)) - at(i ? i - 1 : 0)).normalized();
      const Vec3 side = Vec3::cross(dir, (pass.camPos - p).normalized()).normalized();
      const float t = float(i) / float(n - 1);
      const float w = lerp(l->startWidth, l->endWidth, t) * 0.5f;
      const Color c{
          lerp(l->startColor.r, l->endColor.r, t), lerp(l->startColor.g, l->endColor.g, t),
          lerp(l->startColor.b, l->endColor.b, t), lerp(l->startColor.a, l->endColor.a, t)};
      for (float s : {-1.f, 1.f}) {
        const Vec3 q = p + side * (w * s);
        ribbonVerts.insert(ribbonVerts.end(), {q.x, q.y, q.z, 0, 1, 0, 0, 0, c.r, c.g, c.b, c.a});
      }
      if (i + 1 < n) {
        const auto b0 = static_cast<uint32_t>(ribbonVerts.size() / kVertexFloats - 2);
        ribbonIdx.insert(ribbonIdx.end(), {b0, b0 + 1, b0 + 2, b0 + 1, b0 + 3, b0 + 2});
      }
    }
    ++stats.objectsDrawn;
  }
  if (ribbonIdx.empty()) return;
  lineRibbons.upload(ribbonVerts, ribbonIdx);
  MeshProgram& prog = meshPrograms[meshProgramIndex(glsl::MeshMode::Unlit, false)];
  use(prog);
  glUniform4f(prog.color, 1, 1, 1, 1);
  glUniform4f(prog.emission, 0, 0, 0, 0);
  const Mat4 identity;
  drawInstanced(lineRibbons.vao, {0, lineRibbons.count}, identity.m, 1);
}

// ---- UI and GUI -------------------------------------------------------------------------

void GlRenderer::Impl::flushUi() {
  if (uiRuns.empty()) return;
  // 2D layers: no depth, drawn in order with blending.
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glBindVertexArray(uiVao);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiVerts.size() * sizeof(UiVertex)),
               uiVerts.data(), GL_STREAM_DRAW);
  for (const UiRun& run : uiRuns) {
    UiProgram& prog = run.texture ? uiProgram : uiFlatProgram;
    useProgram(prog.id);
    glUniform2f(prog.screen, screen.x, screen.y);
    if (run.texture) {
      glUniform1i(prog.tex, 0);
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, run.texture);
    }
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(run.first), static_cast<GLsizei>(run.count));
    ++stats.drawCalls;
  }
  uiVerts.clear();
  uiRuns.clear();
}

// Screen pixels, origin bottom-left.
std::array<Vec2, 4> cornersOf(Rect r) {
  return {Vec2{r.x, r.y}, Vec2{r.x + r.width, r.y}, Vec2{r.x + r.width, r.y + r.height},
          Vec2{r.x, r.y + r.height}};
}

void GlRenderer::Impl::quad(const std::array<Vec2, 4>& at, Vec2 uv0, Vec2 uv1, Color c,
                            GLuint tex) {
  if (uiRuns.empty() || uiRuns.back().texture != tex) uiRuns.push_back({tex, uiVerts.size(), 0});
  const UiVertex a{at[0].x, at[0].y, uv0.x, uv0.y, c.r, c.g, c.b, c.a};
  const UiVertex b{at[1].x, at[1].y, uv1.x, uv0.y, c.r, c.g, c.b, c.a};
  const UiVertex d{at[2].x, at[2].y, uv1.x, uv1.y, c.r, c.g, c.b, c.a};
  const UiVertex f{at[3].x, at[3].y, uv0.x, uv1.y, c.r, c.g, c.b, c.a};
  uiVerts.insert(uiVerts.end(), {a, b, d, a, d, f});
  uiRuns.back().count += 6;
}

// A plain colour (the dimming plates, the GUI's boxes) reads no texture.
void GlRenderer::Impl::image(const std::array<Vec2, 4>& at, const Texture* t, Vec2 uv0, Vec2 uv1,
                             Color c) {
  if (!t) {
    quad(at, {}, {}, c, 0);
    return;
  }
  if (auto g = atlas.regionOf(*t)) {
    float du = g->u1 - g->u0, dv = g->v1 - g->v0;
    quad(at, {g->u0 + uv0.x * du, g->v0 + uv0.y * dv}, {g->u0 + uv1.x * du, g->v0 + uv1.y * dv}, c,
         atlas.texture());
    return;
  }
  quad(at, uv0, uv1, c, gpuTexture(*t));
}

void GlRenderer::Impl::image(Rect r, const Texture* t, Vec2 uv0, Vec2 uv1, Color c) {
  image(cornersOf(r), t, uv0, uv1, c);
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
      quad(cornersOf(q), {fontRegion.u0 + g.x0 / 1024.f * fu, fontRegion.v0 + g.y1 / 512.f * fv},
           {fontRegion.u0 + g.x1 / 1024.f * fu, fontRegion.v0 + g.y0 / 512.f * fv}, c,
           atlas.texture());
      x += g.advance * scale;
    }
  }
}

void GlRenderer::Impl::drawUi(Engine&) {
  // The frame's interface as the UI system laid it out: the same list the `ui` read-out shows.
  UiSystem* ui = UiSystem::current();
  if (!ui) return;
  for (const UiDrawn& d : ui->drawn()) {
    if (!d.object.get()) continue;
    if (const UiImage* img = d.image.get()) {
      Color c = img->color;
      if (auto* b = d.object->getComponent<UiButton>()) {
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
      // A picture turns with its object about its pivot (the speedometer's needle).
      image(d.quad, tex, uv0, uv1, c);
      ++stats.objectsDrawn;
    }
    if (const UiText* t = d.text.get()) {
      text(t->text, d.rect, d.textPixels, t->alignment, t->color);
      ++stats.objectsDrawn;
    }
  }
  flushUi();
}

void GlRenderer::Impl::drawGui(Engine& e) {
  GuiSystem* gui = GuiSystem::current();
  if (!gui) return;
  // GUI rectangles are points from the top-left; the screen counts pixels from the
  // bottom-left.
  const float k = e.app().pixelDensity();
  for (const GuiCommand& cmd : gui->commands()) {
    Rect r{cmd.rect.x * k, screen.y - (cmd.rect.y + cmd.rect.height) * k, cmd.rect.width * k,
           cmd.rect.height * k};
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
      text(cmd.text, r, static_cast<float>(cmd.fontSize) * k, align, cmd.color);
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
  glViewport(0, 0, static_cast<GLsizei>(size.x), static_cast<GLsizei>(size.y));
  glClearColor(0.05f, 0.07f, 0.1f, 1.f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  RenderSystem* rs = RenderSystem::current();
  for (Camera* c : RenderSystem::camerasInDrawOrder(engine)) {
    if (rs) rs->setRenderingCamera(c);
    m.drawScene(engine, *c, size);
  }
  if (rs) rs->setRenderingCamera(nullptr);
  glViewport(0, 0, static_cast<GLsizei>(size.x), static_cast<GLsizei>(size.y));
  m.drawUi(engine);
  m.drawGui(engine);
}

}  // namespace rw
