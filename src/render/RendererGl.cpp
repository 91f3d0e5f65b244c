#include "render/RendererGl.h"

#include "render/ParticleBatch.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <glm/gtc/type_ptr.hpp>

namespace snow {

namespace {

// Shader bodies in the GLSL both desktop 3.3 core and ES 3.0 accept; the
// header of glslHeader() (version, and ES precision) goes in front.
const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
out vec3 vWorld;
out vec3 vNormal;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = uNormalMatrix * aNormal;
  gl_Position = uViewProjection * world;
}
)";

const char* kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
uniform vec4 uColor;
uniform float uEmission;
uniform vec3 uAmbient;
uniform int uDirectionalCount;
uniform vec3 uDirectionalDir[2];
uniform vec3 uDirectionalColor[2];
uniform int uPointCount;
uniform vec3 uPointPos[4];
uniform vec3 uPointColor[4];
uniform float uPointRange[4];
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform float uFogStart;
uniform float uFogEnd;
out vec4 fragColor;
void main() {
  vec3 n = normalize(vNormal);
  vec3 light = uAmbient;
  for (int i = 0; i < 2; ++i) {
    if (i >= uDirectionalCount) break;
    light += uDirectionalColor[i] * max(dot(n, -uDirectionalDir[i]), 0.0);
  }
  for (int i = 0; i < 4; ++i) {
    if (i >= uPointCount) break;
    vec3 d = uPointPos[i] - vWorld;
    float dist = length(d);
    float fall = clamp(1.0 - dist / uPointRange[i], 0.0, 1.0);
    light += uPointColor[i] * fall * fall * max(dot(n, d / max(dist, 0.0001)), 0.0);
  }
  vec3 c = mix(uColor.rgb * light, uColor.rgb, clamp(uEmission, 0.0, 1.0));
  float fog = clamp((length(vWorld - uCameraPos) - uFogStart) / max(uFogEnd - uFogStart, 0.001), 0.0, 1.0);
  fragColor = vec4(mix(c, uFogColor, fog), uColor.a);
}
)";

// A full-screen triangle from the vertex index alone (no buffers).
const char* kFadeVertex = R"(
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kFadeFragment = R"(
uniform float uAmount;
out vec4 fragColor;
void main() { fragColor = vec4(0.0, 0.0, 0.0, uAmount); }
)";

// Without a light of its own a scene still reads as day: a sun from above
// and slightly behind the default view.
const Vec3 kDefaultSunDirection = glm::normalize(Vec3(0.3f, -1.0f, 0.45f));
const Vec3 kDefaultSunColor{0.75f, 0.74f, 0.7f};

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

unsigned linkProgram(GlApi api, const char* vertex, const char* fragment, std::string& error) {
  GLuint vs = compileStage(GL_VERTEX_SHADER, api, vertex, error);
  if (!vs) return 0;
  GLuint fs = compileStage(GL_FRAGMENT_SHADER, api, fragment, error);
  if (!fs) {
    glDeleteShader(vs);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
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

GLint at(GLuint program, const char* name) { return glGetUniformLocation(program, name); }

}  // namespace

std::unique_ptr<RendererGl> RendererGl::open(const WindowSettings& settings, std::string& error) {
  std::unique_ptr<RendererGl> r(new RendererGl());
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("no display: ") + SDL_GetError();
    return nullptr;
  }
  r->ownsVideo_ = true;
  // Desktop 3.3 core unless ES is asked for; the window is made once and
  // either context goes on it.
  auto requestContext = [](GlApi api) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        api == GlApi::Es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, api == GlApi::Es ? 0 : 3);
  };
  r->api_ = settings.gles ? GlApi::Es : GlApi::Desktop;
  requestContext(r->api_);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (settings.hidden) flags |= SDL_WINDOW_HIDDEN;
  r->window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                settings.width, settings.height, flags);
  if (!r->window_) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  r->context_ = SDL_GL_CreateContext(r->window_);
  if (!r->context_ && r->api_ == GlApi::Desktop) {
    std::string desktopError = SDL_GetError();
    r->api_ = GlApi::Es;
    requestContext(r->api_);
    r->context_ = SDL_GL_CreateContext(r->window_);
    if (!r->context_) {
      error = "no OpenGL 3.3 core context (" + desktopError + ") and no OpenGL ES 3.0 context: " + SDL_GetError();
      return nullptr;
    }
  }
  if (!r->context_) {
    error = std::string("no OpenGL ES 3.0 context: ") + SDL_GetError();
    return nullptr;
  }
  SDL_GL_MakeCurrent(r->window_, r->context_);
  // Vsync where the display has it; the run loop caps the rate otherwise.
  SDL_GL_SetSwapInterval(1);
  if (!r->createResources(error)) return nullptr;
  return r;
}

bool RendererGl::createResources(std::string& error) {
  litProgram_ = linkProgram(api_, kLitVertex, kLitFragment, error);
  if (!litProgram_) return false;
  fadeProgram_ = linkProgram(api_, kFadeVertex, kFadeFragment, error);
  if (!fadeProgram_) return false;
  unsigned particleProgram =
      linkProgram(api_, ParticleBatch::vertexSource(), ParticleBatch::fragmentSource(), error);
  if (!particleProgram) return false;
  particles_ = std::make_unique<ParticleBatch>();
  particles_->create(particleProgram);
  glGenVertexArrays(1, &fadeVao_);
  for (int i = 0; i < kMeshKindCount; ++i) {
    MeshData data = makeMesh(static_cast<MeshKind>(i));
    std::vector<float> interleaved;
    interleaved.reserve(data.positions.size() * 6);
    for (size_t v = 0; v < data.positions.size(); ++v) {
      const Vec3& p = data.positions[v];
      const Vec3& n = data.normals[v];
      interleaved.insert(interleaved.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
    }
    GpuMesh& g = meshes_[i];
    glGenVertexArrays(1, &g.vao);
    glBindVertexArray(g.vao);
    glGenBuffers(1, &g.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)), interleaved.data(),
                 GL_STATIC_DRAW);
    glGenBuffers(1, &g.ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
    g.indexCount = static_cast<int>(data.indices.size());
  }
  glBindVertexArray(0);
  return true;
}

RendererGl::~RendererGl() {
  if (context_) {
    SDL_GL_MakeCurrent(window_, context_);
    for (GpuMesh& g : meshes_) {
      glDeleteBuffers(1, &g.vbo);
      glDeleteBuffers(1, &g.ibo);
      glDeleteVertexArrays(1, &g.vao);
    }
    glDeleteVertexArrays(1, &fadeVao_);
    if (particles_) particles_->destroy();
    if (litProgram_) glDeleteProgram(litProgram_);
    if (fadeProgram_) glDeleteProgram(fadeProgram_);
    SDL_GL_DeleteContext(context_);
  }
  if (window_) SDL_DestroyWindow(window_);
  if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::string RendererGl::versionText() const {
  const GLubyte* v = glGetString(GL_VERSION);
  return v ? reinterpret_cast<const char*>(v) : "";
}

int RendererGl::width() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return w;
}

int RendererGl::height() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return h;
}

void RendererGl::drawScene(const DrawList& list) {
  int w = width(), h = height();
  glViewport(0, 0, w, h);
  const Vec4& clear = list.view.clearColor;
  glClearColor(clear.r, clear.g, clear.b, 1.0f);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  drawStats_ = {};
  if (!list.view.hasCamera) return;

  glm::mat4 viewProjection =
      projectionMatrix(list.view, h > 0 ? static_cast<float>(w) / static_cast<float>(h) : 1.0f) *
      viewMatrix(list.view);

  glUseProgram(litProgram_);
  glUniformMatrix4fv(at(litProgram_, "uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
  glUniform3fv(at(litProgram_, "uAmbient"), 1, glm::value_ptr(list.ambient));
  glUniform3fv(at(litProgram_, "uCameraPos"), 1, glm::value_ptr(list.view.position));
  glUniform3fv(at(litProgram_, "uFogColor"), 1, glm::value_ptr(list.fog.color));
  glUniform1f(at(litProgram_, "uFogStart"), list.fog.start);
  glUniform1f(at(litProgram_, "uFogEnd"), list.fog.end);

  Vec3 dirDir[kMaxDirectionalLights], dirColor[kMaxDirectionalLights];
  Vec3 pointPos[kMaxPointLights], pointColor[kMaxPointLights];
  float pointRange[kMaxPointLights];
  int dirs = 0, points = 0;
  for (const LightItem& l : list.lights) {
    if (l.kind == 0 && dirs < kMaxDirectionalLights) {
      dirDir[dirs] = glm::normalize(l.direction);
      dirColor[dirs++] = l.color;
    } else if (l.kind == 1 && points < kMaxPointLights) {
      pointPos[points] = l.position;
      pointColor[points] = l.color;
      pointRange[points++] = l.range;
    }
  }
  if (dirs == 0) {
    dirDir[0] = kDefaultSunDirection;
    dirColor[0] = kDefaultSunColor;
    dirs = 1;
  }
  glUniform1i(at(litProgram_, "uDirectionalCount"), dirs);
  glUniform3fv(at(litProgram_, "uDirectionalDir"), dirs, glm::value_ptr(dirDir[0]));
  glUniform3fv(at(litProgram_, "uDirectionalColor"), dirs, glm::value_ptr(dirColor[0]));
  glUniform1i(at(litProgram_, "uPointCount"), points);
  if (points > 0) {
    glUniform3fv(at(litProgram_, "uPointPos"), points, glm::value_ptr(pointPos[0]));
    glUniform3fv(at(litProgram_, "uPointColor"), points, glm::value_ptr(pointColor[0]));
    glUniform1fv(at(litProgram_, "uPointRange"), points, pointRange);
  }

  GLint modelAt = at(litProgram_, "uModel");
  GLint normalAt = at(litProgram_, "uNormalMatrix");
  GLint colorAt = at(litProgram_, "uColor");
  GLint emissionAt = at(litProgram_, "uEmission");

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // Our meshes wind clockwise seen from outside (left-handed frame).
  glFrontFace(GL_CW);

  auto draw = [&](const DrawItem& item) {
    const GpuMesh& g = meshes_[static_cast<int>(item.mesh)];
    glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
    glUniformMatrix4fv(modelAt, 1, GL_FALSE, glm::value_ptr(item.model));
    glUniformMatrix3fv(normalAt, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    glUniform4fv(colorAt, 1, glm::value_ptr(item.color));
    glUniform1f(emissionAt, item.emission);
    glBindVertexArray(g.vao);
    glDrawElements(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr);
    ++drawStats_.drawCalls;
    drawStats_.triangles += g.indexCount / 3;
  };

  // Opaque first; then see-through materials far to near over them, with
  // depth writes off so they do not hide each other.
  std::vector<const DrawItem*> blended;
  glDisable(GL_BLEND);
  for (const DrawItem& item : list.items) {
    // A mirrored scale turns the winding inside out.
    bool mirrored = glm::determinant(glm::mat3(item.model)) < 0.0f;
    if (item.color.a < 0.999f) {
      blended.push_back(&item);
      continue;
    }
    glFrontFace(mirrored ? GL_CCW : GL_CW);
    draw(item);
  }
  if (!blended.empty()) {
    auto distance = [&](const DrawItem* d) { return glm::length(Vec3(d->model[3]) - list.view.position); };
    std::stable_sort(blended.begin(), blended.end(),
                     [&](const DrawItem* a, const DrawItem* b) { return distance(a) > distance(b); });
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (const DrawItem* item : blended) {
      glFrontFace(glm::determinant(glm::mat3(item->model)) < 0.0f ? GL_CCW : GL_CW);
      draw(*item);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
  glFrontFace(GL_CCW);
  // Flames, smoke, snow and water last, over everything solid and see-through.
  if (int drawn = particles_->draw(list, viewProjection); drawn > 0) {
    ++drawStats_.drawCalls;
    drawStats_.triangles += 2 * drawn;
  }
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glBindVertexArray(0);
  glUseProgram(0);
}

void RendererGl::drawFade(float amount) {
  if (amount <= 0.0f) return;
  glViewport(0, 0, width(), height());
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(fadeProgram_);
  glUniform1f(at(fadeProgram_, "uAmount"), std::min(amount, 1.0f));
  glBindVertexArray(fadeVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glUseProgram(0);
  glDisable(GL_BLEND);
}

bool RendererGl::readPixels(std::vector<uint8_t>& rgba, int& outWidth, int& outHeight) {
  int w = width(), h = height();
  if (w <= 0 || h <= 0) return false;
  std::vector<uint8_t> bottomUp(static_cast<size_t>(w) * h * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  // GL rows run from the bottom; images run from the top.
  rgba.resize(bottomUp.size());
  size_t row = static_cast<size_t>(w) * 4;
  for (int y = 0; y < h; ++y)
    std::copy_n(bottomUp.data() + static_cast<size_t>(h - 1 - y) * row, row, rgba.data() + static_cast<size_t>(y) * row);
  outWidth = w;
  outHeight = h;
  return true;
}

void RendererGl::present() { SDL_GL_SwapWindow(window_); }

}  // namespace snow
