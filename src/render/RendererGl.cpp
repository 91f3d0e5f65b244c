#include "render/RendererGl.h"

#include "render/GlProgram.h"
#include "render/LitShader.h"
#include "render/ParticleBatch.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>
#include <glm/gtc/type_ptr.hpp>

namespace snow {

namespace {

// One instance in the instance buffer: model matrix (16 floats), the normal
// matrix's three columns each padded to four (12), colour (4); emission
// rides in the first column's padding.
constexpr int kInstanceFloats = 32;
constexpr GLsizei kInstanceStride = kInstanceFloats * sizeof(float);

void writeInstance(float* out, const glm::mat4& model, const glm::mat3& normal, const Vec4& color, float emission) {
  std::copy_n(glm::value_ptr(model), 16, out);
  for (int c = 0; c < 3; ++c) {
    out[16 + c * 4 + 0] = normal[c].x;
    out[16 + c * 4 + 1] = normal[c].y;
    out[16 + c * 4 + 2] = normal[c].z;
    out[16 + c * 4 + 3] = 0.0f;
  }
  out[19] = emission;
  std::copy_n(glm::value_ptr(color), 4, out + 28);
}

// Points the per-instance attributes of the bound vertex array at instance
// `first` of the bound instance buffer (ES 3.0 has no base instance).
void pointInstances(size_t first, bool merged) {
  auto offset = [&](int floats) {
    return reinterpret_cast<void*>((first * kInstanceFloats + static_cast<size_t>(floats)) * sizeof(float));
  };
  for (int c = 0; c < 4; ++c) glVertexAttribPointer(2 + c, 4, GL_FLOAT, GL_FALSE, kInstanceStride, offset(c * 4));
  for (int c = 0; c < 3; ++c)
    glVertexAttribPointer(6 + c, 3, GL_FLOAT, GL_FALSE, kInstanceStride, offset(16 + c * 4));
  if (merged) return;  // colour and emission come with the vertices
  glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, kInstanceStride, offset(28));
  glVertexAttribPointer(10, 1, GL_FLOAT, GL_FALSE, kInstanceStride, offset(19));
}

// Vertex attributes of a mesh buffer (position, normal; a merged mesh also
// colour and emission per vertex) and the instance attributes' layout, on
// the bound vertex array.
void describeVertexArray(unsigned instanceBuffer, bool merged) {
  auto at = [](size_t bytes) { return reinterpret_cast<void*>(bytes); };
  glEnableVertexAttribArray(0);
  glEnableVertexAttribArray(1);
  if (merged) {
    const GLsizei stride = sizeof(MergedVertex);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(MergedVertex, x)));
    glVertexAttribPointer(1, 4, GL_INT_2_10_10_10_REV, GL_TRUE, stride, at(offsetof(MergedVertex, normal)));
    glEnableVertexAttribArray(9);
    glVertexAttribPointer(9, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(MergedVertex, rgba)));
    glEnableVertexAttribArray(10);
    glVertexAttribPointer(10, 1, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(MergedVertex, emission)));
  } else {
    const GLsizei stride = 6 * sizeof(float);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, at(0));
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, at(3 * sizeof(float)));
  }
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  for (int a = 2; a <= (merged ? 8 : 10); ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  pointInstances(0, merged);
}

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

// The UI's opaque rects, written to the depth buffer at the near plane
// before the scene: every fragment under them fails the depth test before
// it is shaded.
const char* kMaskVertex = R"(
layout(location = 0) in vec2 aCorner;
void main() { gl_Position = vec4(aCorner, -1.0, 1.0); }
)";

const char* kMaskFragment = R"(
out vec4 fragColor;
void main() { fragColor = vec4(0.0); }
)";

// Without a light of its own a scene still reads as day: a sun from above
// and slightly behind the default view.
const Vec3 kDefaultSunDirection = glm::normalize(Vec3(0.3f, -1.0f, 0.45f));
const Vec3 kDefaultSunColor{0.75f, 0.74f, 0.7f};

GLint at(GLuint program, const char* name) { return glGetUniformLocation(program, name); }

}  // namespace

std::unique_ptr<RendererGl> RendererGl::open(const WindowSettings& settings, std::string& error,
                                             OpenFailure* failure) {
  OpenFailure ignored;
  OpenFailure& why = failure ? *failure : ignored;
  why = OpenFailure::NoWindow;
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
  if (!r->createResources(settings, error)) {
    why = OpenFailure::Resources;
    return nullptr;
  }
  why = OpenFailure::None;
  return r;
}

bool RendererGl::createResources(const WindowSettings& settings, std::string& error) {
  for (int n = 0; n <= kMaxPointLights; ++n) {
    const std::string litFragment = settings.litFragmentPrefix + litFragmentFor(n);
    const unsigned id = linkProgram(api_, kLitVertex, litFragment.c_str(), error);
    if (!id) return false;
    LitProgram& lit = litPrograms_[static_cast<size_t>(n)];
    lit.id = id;
    lit.viewProjection = at(id, "uViewProjection");
    lit.ambient = at(id, "uAmbient");
    lit.cameraPos = at(id, "uCameraPos");
    lit.fogColor = at(id, "uFogColor");
    lit.fogStart = at(id, "uFogStart");
    lit.fogEnd = at(id, "uFogEnd");
    lit.fade = at(id, "uFade");
    lit.directionalDir = at(id, "uDirectionalDir");
    lit.directionalColor = at(id, "uDirectionalColor");
    lit.pointPos = at(id, "uPointPos");
    lit.pointColor = at(id, "uPointColor");
    lit.pointRange = at(id, "uPointRange");
  }
  fadeProgram_ = linkProgram(api_, kFadeVertex, kFadeFragment, error);
  if (!fadeProgram_) return false;
  maskProgram_ = linkProgram(api_, kMaskVertex, kMaskFragment, error);
  if (!maskProgram_) return false;
  glGenVertexArrays(1, &maskVao_);
  glGenBuffers(1, &maskBuffer_);
  glBindVertexArray(maskVao_);
  glBindBuffer(GL_ARRAY_BUFFER, maskBuffer_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  unsigned particleProgram =
      linkProgram(api_, ParticleBatch::vertexSource(), ParticleBatch::fragmentSource(), error);
  if (!particleProgram) return false;
  particles_ = std::make_unique<ParticleBatch>();
  particles_->create(particleProgram);
  glGenVertexArrays(1, &fadeVao_);
  glGenBuffers(1, &instanceBuffer_);
  for (int i = 0; i < kMeshKindCount * kMeshDetailCount; ++i) {
    const int kind = i / kMeshDetailCount;
    MeshData data = makeMesh(static_cast<MeshKind>(kind), i % kMeshDetailCount);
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
    describeVertexArray(instanceBuffer_, false);
    g.indexCount = static_cast<int>(data.indices.size());
    g.sideBegin = data.sideBegin;
    g.sideEnd = data.sideEnd;
    for (const Vec3& p : data.positions) meshReach_[kind] = std::max(meshReach_[kind], glm::length(p));
  }
  glBindVertexArray(0);
  return true;
}

RendererGl::~RendererGl() {
  if (context_) {
    SDL_GL_MakeCurrent(window_, context_);
    auto release = [](GpuMesh& g) {
      glDeleteBuffers(1, &g.vbo);
      glDeleteBuffers(1, &g.ibo);
      glDeleteVertexArrays(1, &g.vao);
    };
    for (GpuMesh& g : meshes_) release(g);
    for (auto& [key, merged] : merged_) release(merged.gpu);
    glDeleteBuffers(1, &instanceBuffer_);
    glDeleteVertexArrays(1, &fadeVao_);
    glDeleteVertexArrays(1, &maskVao_);
    glDeleteBuffers(1, &maskBuffer_);
    if (sceneFramebuffer_) {
      glDeleteFramebuffers(1, &sceneFramebuffer_);
      glDeleteRenderbuffers(1, &sceneColor_);
      glDeleteRenderbuffers(1, &sceneDepth_);
    }
    if (particles_) particles_->destroy();
    for (const LitProgram& lit : litPrograms_)
      if (lit.id) glDeleteProgram(lit.id);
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

void RendererGl::setSceneScale(float scale) { sceneScale_ = std::clamp(scale, kMinSceneScale, 1.0f); }

void RendererGl::drawScene(const DrawList& list) {
  drawSceneScaled(list);
  // The scene goes to the GL now: a software GL (Mesa's llvmpipe) starts
  // filling its pixels on its worker threads while this thread builds and
  // sends the UI, instead of all of it waiting for the swap.
  glFlush();
}

void RendererGl::drawSceneScaled(const DrawList& list) {
  const int fullW = width(), fullH = height();
  if (sceneScale_ >= 0.999f || fullW <= 0 || fullH <= 0) {
    sceneWidth_ = fullW;
    sceneHeight_ = fullH;
    drawSceneInto(list, fullW, fullH);
    return;
  }
  const int w = std::max(1, static_cast<int>(static_cast<float>(fullW) * sceneScale_ + 0.5f));
  const int h = std::max(1, static_cast<int>(static_cast<float>(fullH) * sceneScale_ + 0.5f));
  if (!sceneFramebuffer_ || w != targetWidth_ || h != targetHeight_) {
    if (!sceneFramebuffer_) {
      glGenFramebuffers(1, &sceneFramebuffer_);
      glGenRenderbuffers(1, &sceneColor_);
      glGenRenderbuffers(1, &sceneDepth_);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, sceneColor_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFramebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneColor_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
    targetWidth_ = w;
    targetHeight_ = h;
    // Asked once a size: in a browser the question waits for the GPU
    // process to finish everything sent before it.
    targetComplete_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, sceneFramebuffer_);
  if (!targetComplete_) {
    // No smaller target on this GL: the view draws at full size.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    sceneWidth_ = fullW;
    sceneHeight_ = fullH;
    drawSceneInto(list, fullW, fullH);
    return;
  }
  sceneWidth_ = w;
  sceneHeight_ = h;
  drawSceneInto(list, w, h);
  // Stretched over the whole window, smoothly; the window's own depth is
  // cleared for whatever draws after.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFramebuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, w, h, 0, 0, fullW, fullH, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, fullW, fullH);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
}

// The lit shader's lights for one frame. A point light adds nothing (its
// falloff is exactly 0) beyond its range: each draw gets only the lights
// that reach its bounds, in list order, through the program for that many
// lights, so a fragment computes only the lights that can change it.
struct RendererGl::SceneLights {
  Vec3 pointPos[kMaxPointLights], pointColor[kMaxPointLights];
  float pointRange[kMaxPointLights];
  int points = 0;
  const std::array<LitProgram, kMaxPointLights + 1>* programs = nullptr;
  unsigned pointSet = ~0u;  // the lights last uploaded, by bit

  // The point lights that reach the world box lo..hi, by bit.
  unsigned setFor(Vec3 lo, Vec3 hi) const {
    unsigned set = 0;
    for (int i = 0; i < points; ++i) {
      Vec3 nearest = glm::clamp(pointPos[i], lo, hi);
      if (glm::length(nearest - pointPos[i]) <= pointRange[i] * 1.001f + 1e-3f) set |= 1u << i;
    }
    return set;
  }
  void reach(Vec3 lo, Vec3 hi) { use(setFor(lo, hi)); }

  // Uses the program for the point lights in `set`, with those lights,
  // unless they are the ones of the last draw.
  void use(unsigned set) {
    if (set == pointSet) return;
    pointSet = set;
    Vec3 pos[kMaxPointLights], color[kMaxPointLights];
    float range[kMaxPointLights];
    int n = 0;
    for (int i = 0; i < points; ++i) {
      if (!(set & (1u << i))) continue;
      pos[n] = pointPos[i];
      color[n] = pointColor[i];
      range[n++] = pointRange[i];
    }
    const LitProgram& lit = (*programs)[static_cast<size_t>(n)];
    glUseProgram(lit.id);
    if (n > 0) {
      glUniform3fv(lit.pointPos, n, glm::value_ptr(pos[0]));
      glUniform3fv(lit.pointColor, n, glm::value_ptr(color[0]));
      glUniform1fv(lit.pointRange, n, range);
    }
  }
};

namespace {

bool mirrored(const DrawItem& d) { return glm::determinant(glm::mat3(d.model)) < 0.0f; }

}  // namespace

void RendererGl::drawSceneInto(const DrawList& list, int w, int h) {
  glViewport(0, 0, w, h);
  const Vec3 clear = Vec3(list.view.clearColor) * (1.0f - std::clamp(list.fade, 0.0f, 1.0f));
  glClearColor(clear.r, clear.g, clear.b, 1.0f);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  drawStats_ = {};
  if (!list.view.hasCamera || coveredWhole(list)) return;

  glm::mat4 viewProjection =
      projectionMatrix(list.view, h > 0 ? static_cast<float>(w) / static_cast<float>(h) : 1.0f) *
      viewMatrix(list.view);
  SceneLights lights;
  setSceneUniforms(list, viewProjection, lights);

  glEnable(GL_DEPTH_TEST);
  maskCovered(list, w, h);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glDisable(GL_BLEND);

  orderItems(list, lights);
  const size_t firstItem = writeInstances(list);
  drawOpaqueItems(list, firstItem, lights);
  drawMergedBatches(list, lights);
  releaseDroppedMerged();
  drawBlendedItems(list, firstItem, lights);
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

// A rect of DrawList::covered over the whole window (the screen faded fully
// black): nothing of the scene shows, so only the clear is drawn.
bool RendererGl::coveredWhole(const DrawList& list) const {
  const float fullW = static_cast<float>(width()), fullH = static_cast<float>(height());
  for (const Vec4& r : list.covered)
    if (r.x <= 0.0f && r.y <= 0.0f && r.z >= fullW && r.w >= fullH) return true;
  return false;
}

void RendererGl::maskCovered(const DrawList& list, int w, int h) {
  if (list.covered.empty()) return;
  const float fullW = static_cast<float>(width()), fullH = static_cast<float>(height());
  if (fullW <= 0.0f || fullH <= 0.0f) return;
  // Two of the scene's pixels inside each edge: at a smaller scale the
  // stretch to the window blends each pixel with its neighbours.
  const float mx = 2.0f * fullW / static_cast<float>(w), my = 2.0f * fullH / static_cast<float>(h);
  maskCorners_.clear();
  for (const Vec4& r : list.covered) {
    const float x0 = (r.x + mx) / fullW * 2.0f - 1.0f, x1 = (r.z - mx) / fullW * 2.0f - 1.0f;
    const float y0 = 1.0f - (r.y + my) / fullH * 2.0f, y1 = 1.0f - (r.w - my) / fullH * 2.0f;
    if (x1 <= x0 || y1 >= y0) continue;
    maskCorners_.insert(maskCorners_.end(), {x0, y0, x1, y0, x1, y1, x0, y0, x1, y1, x0, y1});
  }
  if (maskCorners_.empty()) return;
  glUseProgram(maskProgram_);
  glBindVertexArray(maskVao_);
  glBindBuffer(GL_ARRAY_BUFFER, maskBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(maskCorners_.size() * sizeof(float)), maskCorners_.data(),
               GL_STREAM_DRAW);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  glDepthFunc(GL_ALWAYS);
  glDisable(GL_CULL_FACE);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(maskCorners_.size() / 2));
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void RendererGl::setSceneUniforms(const DrawList& list, const glm::mat4& viewProjection, SceneLights& lights) {
  // Both directional lights always shine in the shader: an absent one is black.
  Vec3 dirDir[kMaxDirectionalLights], dirColor[kMaxDirectionalLights];
  for (int i = 0; i < kMaxDirectionalLights; ++i) {
    dirDir[i] = Vec3(0.0f, -1.0f, 0.0f);
    dirColor[i] = Vec3(0.0f);
  }
  int dirs = 0;
  for (const LightItem& l : list.lights) {
    if (l.kind == 0 && dirs < kMaxDirectionalLights) {
      dirDir[dirs] = glm::normalize(l.direction);
      dirColor[dirs++] = l.color;
    } else if (l.kind == 1 && lights.points < kMaxPointLights) {
      lights.pointPos[lights.points] = l.position;
      lights.pointColor[lights.points] = l.color;
      lights.pointRange[lights.points++] = l.range;
    }
  }
  if (dirs == 0) {
    dirDir[0] = kDefaultSunDirection;
    dirColor[0] = kDefaultSunColor;
  }
  for (const LitProgram& lit : litPrograms_) {
    glUseProgram(lit.id);
    glUniformMatrix4fv(lit.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(lit.ambient, 1, glm::value_ptr(list.ambient));
    glUniform3fv(lit.cameraPos, 1, glm::value_ptr(list.view.position));
    glUniform3fv(lit.fogColor, 1, glm::value_ptr(list.fog.color));
    glUniform1f(lit.fogStart, list.fog.start);
    glUniform1f(lit.fogEnd, list.fog.end);
    glUniform1f(lit.fade, std::clamp(list.fade, 0.0f, 1.0f));
    glUniform3fv(lit.directionalDir, kMaxDirectionalLights, glm::value_ptr(dirDir[0]));
    glUniform3fv(lit.directionalColor, kMaxDirectionalLights, glm::value_ptr(dirColor[0]));
  }
  lights.programs = &litPrograms_;
}

namespace {

bool seeThrough(const DrawItem& d) { return d.color.a < 0.999f; }

}  // namespace

// The items in the order their instances go: the opaque ones first, each
// run of one mesh, detail and winding (as the list has them) grouped by the
// point lights that reach each item, so that what stands far from every
// light draws with the program that has none; then the see-through ones in
// list order.
void RendererGl::orderItems(const DrawList& list, const SceneLights& lights) {
  const size_t n = list.items.size();
  itemLights_.resize(n);
  itemEnds_.resize(n);
  for (size_t i = 0; i < n; ++i) {
    Vec3 lo, hi;
    boundsOf(&list.items[i], 1, lo, hi);
    // A full glow shows its own colour whatever the light: no point light
    // need reach it, and it shades with the program that has none.
    itemLights_[i] = list.items[i].emission >= 1.0f ? 0u : lights.setFor(lo, hi);
    itemEnds_[i] = static_cast<uint8_t>(meshEndsFacing(list.items[i].mesh, list.items[i].model, list.view.position));
  }
  drawOrder_.clear();
  for (size_t i = 0; i < n;) {
    const DrawItem& item = list.items[i];
    if (seeThrough(item)) {
      ++i;
      continue;
    }
    // A mirrored scale turns the winding inside out.
    const bool flip = mirrored(item);
    size_t run = 1;
    while (i + run < n) {
      const DrawItem& next = list.items[i + run];
      if (next.mesh != item.mesh || next.detail != item.detail || seeThrough(next) || mirrored(next) != flip) break;
      ++run;
    }
    const size_t start = drawOrder_.size();
    for (size_t k = i; k < i + run; ++k) drawOrder_.push_back(static_cast<uint32_t>(k));
    // By lights and by the ends that face the camera; near to far stays so
    // within each group.
    std::stable_sort(drawOrder_.begin() + static_cast<std::ptrdiff_t>(start), drawOrder_.end(),
                     [&](uint32_t a, uint32_t b) {
                       return itemLights_[a] != itemLights_[b] ? itemLights_[a] < itemLights_[b]
                                                               : itemEnds_[a] < itemEnds_[b];
                     });
    i += run;
  }
  opaqueCount_ = drawOrder_.size();
  for (size_t i = 0; i < n; ++i)
    if (seeThrough(list.items[i])) drawOrder_.push_back(static_cast<uint32_t>(i));
  // See-through ones far to near, so their instances lie in blending order.
  auto distance = [&](uint32_t i) { return glm::length(Vec3(list.items[i].model[3]) - list.view.position); };
  std::stable_sort(drawOrder_.begin() + static_cast<std::ptrdiff_t>(opaqueCount_), drawOrder_.end(),
                   [&](uint32_t a, uint32_t b) { return distance(a) > distance(b); });
}

// The frame's instances: one per merged batch (identity placement), then
// one per item in drawOrder_. Opaque items that follow each other there
// with the same mesh, winding and lights share one instanced draw, and so
// do see-through ones, far to near, after everything opaque.
// Our meshes wind clockwise seen from outside (left-handed frame). Returns
// the first item's instance.
size_t RendererGl::writeInstances(const DrawList& list) {
  instances_.resize((list.batches.size() + list.items.size()) * kInstanceFloats);
  float* inst = instances_.data();
  const glm::mat4 identity(1.0f);
  const glm::mat3 identity3(1.0f);
  for (size_t i = 0; i < list.batches.size(); ++i)
    writeInstance(inst + i * kInstanceFloats, identity, identity3, Vec4(1.0f), 0.0f);
  const size_t firstItem = list.batches.size();
  for (size_t k = 0; k < drawOrder_.size(); ++k) {
    const DrawItem& item = list.items[drawOrder_[k]];
    glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
    writeInstance(inst + (firstItem + k) * kInstanceFloats, item.model, normalMatrix, item.color, item.emission);
  }
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(float)), instances_.data(),
               GL_STREAM_DRAW);
  return firstItem;
}

// World box of a run of items, from each mesh's reach around its origin.
void RendererGl::boundsOf(const DrawItem* first, size_t count, Vec3& lo, Vec3& hi) const {
  lo = Vec3(1e30f);
  hi = Vec3(-1e30f);
  for (size_t k = 0; k < count; ++k) {
    const glm::mat4& m = first[k].model;
    float scale = std::max({glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))});
    float r = meshReach_[static_cast<int>(first[k].mesh)] * scale;
    lo = glm::min(lo, Vec3(m[3]) - Vec3(r));
    hi = glm::max(hi, Vec3(m[3]) + Vec3(r));
  }
}

const RendererGl::GpuMesh& RendererGl::meshOf(const DrawItem& d) const {
  return meshes_[static_cast<size_t>(d.mesh) * kMeshDetailCount + static_cast<size_t>(std::clamp(d.detail, 0, kMeshDetailCount - 1))];
}

void RendererGl::drawIndexed(const GpuMesh& g, size_t firstIndex, size_t indexCount, size_t first, size_t count,
                             bool merged, unsigned indexType) {
  glBindVertexArray(g.vao);
  pointInstances(first, merged);
  const size_t indexBytes = indexType == GL_UNSIGNED_SHORT ? sizeof(uint16_t) : sizeof(uint32_t);
  glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(indexCount), indexType,
                          reinterpret_cast<void*>(firstIndex * indexBytes), static_cast<GLsizei>(count));
  ++drawStats_.drawCalls;
  drawStats_.triangles += static_cast<int64_t>(indexCount / 3) * static_cast<int64_t>(count);
}

// The run of drawOrder_ that starts at position k (and ends before `end`):
// the items there of one mesh, detail, winding, lights and facing ends, in
// one instanced draw. Returns the run's length; `triangles` gets what it
// sent.
size_t RendererGl::drawRunFrom(const DrawList& list, SceneLights& lights, size_t firstItem, size_t k, size_t end,
                               int64_t& triangles) {
  const uint32_t first = drawOrder_[k];
  const DrawItem& item = list.items[first];
  const bool flip = mirrored(item);
  size_t run = 1;
  while (k + run < end) {
    const uint32_t next = drawOrder_[k + run];
    const DrawItem& d = list.items[next];
    if (d.mesh != item.mesh || d.detail != item.detail || mirrored(d) != flip ||
        itemLights_[next] != itemLights_[first] || itemEnds_[next] != itemEnds_[first])
      break;
    ++run;
  }
  lights.use(itemLights_[first]);
  glFrontFace(flip ? GL_CCW : GL_CW);
  triangles = static_cast<int64_t>(drawRun(meshOf(item), itemEnds_[first], firstItem + k, run) / 3) *
              static_cast<int64_t>(run);
  return run;
}

// A run of items of one shape, without the ends that face away from the
// camera (kBottomEnd, kTopEnd); returns the indices drawn an instance.
// Trees are cones over cylinders seen from above: their bases and their
// trunks' bottom ends were 3.8k of the 41.7k triangles of level 1's
// busiest frame, every one of them culled.
size_t RendererGl::drawRun(const GpuMesh& g, unsigned ends, size_t first, size_t count) {
  const size_t from = (ends & kBottomEnd) ? 0 : g.sideBegin;
  const size_t to = (ends & kTopEnd) ? static_cast<size_t>(g.indexCount) : g.sideEnd;
  drawIndexed(g, from, to - from, first, count, false, GL_UNSIGNED_INT);
  return to - from;
}

// Opaque runs of the same mesh, winding and lights, one instanced draw each.
// Every few thousand triangles the runs so far go to the GL: a software GL
// (Mesa's llvmpipe) fills their pixels on its worker threads while this
// thread still shades the vertices of the rest, where one flush at the end
// left the workers idle until then. Level 8 on llvmpipe: 8.6 to 8.2 ms.
void RendererGl::drawOpaqueItems(const DrawList& list, size_t firstItem, SceneLights& lights) {
  constexpr int64_t kFlushTriangles = 6000;
  int64_t sent = 0;
  for (size_t k = 0; k < opaqueCount_;) {
    int64_t triangles = 0;
    k += drawRunFrom(list, lights, firstItem, k, opaqueCount_, triangles);
    sent += triangles;
    if (sent >= kFlushTriangles && k < opaqueCount_) {
      glFlush();
      sent = 0;
    }
  }
}

// Merged static geometry after the items (moving things near the camera
// hide much of it), near to far as listed: uploaded once, kept while the
// batcher holds it. Merging turned mirrored pieces back to clockwise.
void RendererGl::drawMergedBatches(const DrawList& list, SceneLights& lights) {
  glFrontFace(GL_CW);
  for (size_t i = 0; i < list.batches.size(); ++i) {
    const MergedMesh* key = list.batches[i].mesh.get();
    auto it = merged_.find(key);
    if (it == merged_.end() || it->second.source.expired()) {
      if (it != merged_.end()) merged_.erase(it);
      it = merged_.emplace(key, uploadMerged(list.batches[i].mesh)).first;
    }
    lights.reach(list.batches[i].mesh->boundsMin, list.batches[i].mesh->boundsMax);
    const int d = std::clamp(list.batches[i].detail, 0, kMeshDetailCount - 1);
    drawIndexed(it->second.gpu, it->second.firstIndex[d], it->second.indexCount[d], i, 1, true, it->second.indexType);
  }
}

// Meshes the batcher let go of (merged again, or their scene is gone).
void RendererGl::releaseDroppedMerged() {
  for (auto it = merged_.begin(); it != merged_.end();) {
    if (it->second.source.expired()) {
      GpuMesh& g = it->second.gpu;
      glDeleteBuffers(1, &g.vbo);
      glDeleteBuffers(1, &g.ibo);
      glDeleteVertexArrays(1, &g.vao);
      it = merged_.erase(it);
    } else {
      ++it;
    }
  }
}

// The see-through items, far to near, blended over the opaque frame
// without writing depth.
void RendererGl::drawBlendedItems(const DrawList& list, size_t firstItem, SceneLights& lights) {
  if (opaqueCount_ == drawOrder_.size()) return;
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  // Far to near as orderItems left them. Neighbours there of one mesh,
  // winding and lights go in one draw: the GL draws an instanced draw's
  // instances one after another, so they blend far to near all the same.
  // A fire's see-through flames come to a draw or two instead of one a
  // flame.
  for (size_t k = opaqueCount_; k < drawOrder_.size();) {
    int64_t triangles = 0;
    k += drawRunFrom(list, lights, firstItem, k, drawOrder_.size(), triangles);
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

RendererGl::MergedGpu RendererGl::uploadMerged(const std::shared_ptr<MergedMesh>& mesh) {
  MergedGpu out;
  out.source = mesh;
  GpuMesh& g = out.gpu;
  glGenVertexArrays(1, &g.vao);
  glBindVertexArray(g.vao);
  glGenBuffers(1, &g.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->vertices.size() * sizeof(MergedVertex)),
               mesh->vertices.data(), GL_STATIC_DRAW);
  glGenBuffers(1, &g.ibo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  // Most batches have fewer vertices than 16 bits count: their indices go
  // up in half the bytes.
  if (mesh->vertices.size() <= 0xFFFF) {
    std::vector<uint16_t> shorts(mesh->indices.begin(), mesh->indices.end());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(shorts.size() * sizeof(uint16_t)), shorts.data(),
                 GL_STATIC_DRAW);
    out.indexType = GL_UNSIGNED_SHORT;
  } else {
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(uint32_t)),
                 mesh->indices.data(), GL_STATIC_DRAW);
    out.indexType = GL_UNSIGNED_INT;
  }
  describeVertexArray(instanceBuffer_, true);
  g.indexCount = static_cast<int>(mesh->indices.size());
  std::copy_n(mesh->firstIndex, kMeshDetailCount, out.firstIndex);
  std::copy_n(mesh->indexCount, kMeshDetailCount, out.indexCount);
  // The GL holds its copy now; the batch keeps its bounds and counts.
  std::vector<MergedVertex>().swap(mesh->vertices);
  std::vector<uint32_t>().swap(mesh->indices);
  return out;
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
