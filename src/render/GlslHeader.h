// The lines that go in front of every shader body of the game: the GLSL
// version of the context's API and, for OpenGL ES (and WebGL 2, its web
// twin), the default float precision. The bodies themselves are written in
// the subset "#version 330 core" and "#version 300 es" share, so one source
// serves desktop, phones and browsers.
#pragma once

namespace snow {

enum class GlApi { Desktop, Es };

// "#version 330 core" or "#version 300 es" (the ImGui backend wants this line alone).
inline const char* glslVersionLine(GlApi api) { return api == GlApi::Es ? "#version 300 es" : "#version 330 core"; }

// The whole header, ending in a newline.
inline const char* glslHeader(GlApi api) {
  return api == GlApi::Es ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
}

}  // namespace snow
