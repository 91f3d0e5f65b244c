// The browser build's OpenGL header: WebGL 2 is OpenGL ES 3.0, whose
// functions emscripten links directly, so the renderer's and the UI's GL
// calls need no loader there. Stands in for libepoxy's header in that build
// only (the desktop build includes libepoxy's own).
#pragma once

#include <GLES3/gl3.h>
