/*
 * Builds a GL program from two shader bodies: each is compiled behind the header for the given
 * GlApi, then both are linked, and a failure at either step returns 0 with the driver's log in
 * `error`.
 */
#include "render/GlProgram.h"

#include <epoxy/gl.h>

namespace snow {

namespace {

unsigned compileStage(GLenum stage, GlApi api, const char* body, std::string& error) {
  std::string source = std::string(glslHeader(api)) + body;
  GLuint s = glCreateShader(stage);
  const char* src = source.c_str();
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char text[1024] = {0};
    glGetShaderInfoLog(s, sizeof text, nullptr, text);
    error = std::string("shader does not compile: ") + text;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

unsigned linkProgram(GlApi api, const char* vertex, const char* fragment, std::string& error) {
  GLuint vs = compileStage(GL_VERTEX_SHADER, api, vertex, error);
  if (!vs) return 0;
  GLuint fs = compileStage(GL_FRAGMENT_SHADER, api, fragment, error);
  if (!fs) {
    // The vertex stage has already compiled and no program owns it yet, so it is freed here.
    glDeleteShader(vs);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // Deleting an attached shader only marks it: it goes when the program does, so neither return
  // below has to free it.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char text[1024] = {0};
    glGetProgramInfoLog(p, sizeof text, nullptr, text);
    error = std::string("shader does not link: ") + text;
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

}  // namespace snow
