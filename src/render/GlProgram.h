// Shader programs built from our GLSL bodies: the version header for the
// context's API in front, the driver's log in `error` when a stage does
// not compile or the program does not link. Needs a current GL context.
// The renderer and the bare lit window (bench/) build theirs through it.
#pragma once

#include <string>

#include "render/GlslHeader.h"

namespace snow {

// The linked program, or 0 with `error` set ("shader does not compile: ...").
unsigned linkProgram(GlApi api, const char* vertex, const char* fragment, std::string& error);

}  // namespace snow
