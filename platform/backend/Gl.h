// The OpenGL entry points of the playable build: OpenGL 3.3 core through libepoxy on the
// desktop, OpenGL ES 3.0 (WebGL2) in the web build. The renderer uses only what both have.
#pragma once

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
