// GlShaders: the GLSL of the renderer's programs, written once for OpenGL 3.3 core and
// OpenGL ES 3.0 alike. A program's source is the version line (`kGlslVersion`, which a
// GLES build replaces), the defines of its variant, then the shared pieces it needs: the
// water's wave sum, the fog, the lighting. Each shading mode is a program of its own, so no
// fragment pays for another mode's branches.
#pragma once

#include <string>

namespace rw::glsl {

extern const char* const kGlslVersion;

// The mesh programs: one per shading mode, each with and without a main texture.
enum class MeshMode { Lit, Unlit, Water };
std::string meshVertex(MeshMode mode, bool textured);
std::string meshFragment(MeshMode mode, bool textured);

// The wake's foam: a ribbon over the water, lifted by the same waves as the water.
std::string foamVertex();
std::string foamFragment();

// The sky: one triangle over the viewport at the far plane, drawn after everything opaque.
std::string skyVertex();
std::string skyFragment();

// The interface: screen-space quads from one atlas, and quads of a plain colour.
std::string uiVertex();
std::string uiFragment();
std::string uiFlatFragment();

}  // namespace rw::glsl
