// GlRenderer: draws the engine's scene in the window with OpenGL 3.3 core (shaders
// kept GLES 3.0-compatible, no desktop-only calls): mesh renderers batched by mesh and
// material into instanced draws, a directional light with ambient fill, distance fog, a
// sky gradient, an animated water surface with foam along every wake source's wake, line
// drawers, then the UI canvases and the immediate-mode GUI's draw list on top.
//
// Each camera's pass goes in steps: culling (with each renderer's cut for its size on
// screen), batching, then the queues in order: the water, the wake's foam on it, the
// opaque batches nearest first, the sky at the far plane where nothing else was drawn,
// the see-through batches farthest first, the line ribbons. Each shading mode has its
// own program (GlShaders).
//
// It runs after the engine's frame (so it draws that frame's GUI list) and reports
// how many draw calls and objects the frame took, for the performance figures.
#pragma once

#include <memory>

#include "platform/core/Math.h"

namespace rw {

class Engine;

struct RenderStats {
  int drawCalls = 0;
  int objectsDrawn = 0;
  long long triangles = 0;  // scene triangles sent to be drawn, instances counted
};

// The OpenGL objects alive in the current context, found by asking GL about each name (not
// from the renderer's own books), so a test can tell whether drawing leaks them.
struct GlObjectCounts {
  int buffers = 0, vertexArrays = 0, textures = 0;
};
GlObjectCounts countGlObjects();

class GlRenderer {
 public:
  // Needs a current GL context. Null with the reason in `error` when shaders fail.
  static std::unique_ptr<GlRenderer> create(std::string& error);
  ~GlRenderer();
  void renderFrame(Engine& engine, Vec2 drawableSize);
  const RenderStats& lastStats() const;

  // Overlays drawn after the frame (the ad placeholders): screen pixels, origin bottom-left.
  void overlayRect(Rect r, Color c);
  void overlayText(const std::string& text, Rect r, float size, const std::string& align, Color c);
  void overlayFlush();

 private:
  GlRenderer();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace rw
