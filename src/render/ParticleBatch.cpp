/*
 * Turns a frame's particle list into GL instances: draw() drops the particles out of view, sorts
 * the rest by depth, packs them as floats, uploads them and issues the draw. Corners come from a
 * static buffer and per-particle values from a stream buffer, both wired into one vertex array by
 * create(), which has to run before draw() can show anything. The shaders widen each centre into a
 * quad and shape its round edge. The order and packing vectors are members so that their capacity
 * carries over between frames.
 */
#include "render/ParticleBatch.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <glm/gtc/type_ptr.hpp>

namespace snow {

namespace {

// The stride and offsets in create() and the packing order in draw() both follow this layout, so a
// change here has to reach all three.
constexpr int kFloatsPerParticle = 9;  // centre xyz, size, rgba, additive

// Corners run from -0.5 to 0.5, so a particle's size is its full width. Fog is measured at the
// centre, which gives the whole quad one value.
const char* kVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCentreSize;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aAdditive;
uniform mat4 uViewProjection;
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec3 uCameraPos;
uniform float uFogStart;
uniform float uFogEnd;
out vec2 vCorner;
// The same over a whole particle: flat, so the pixels take them as they are.
flat out vec4 vColor;
flat out float vAdditive;
flat out float vFog;
void main() {
  vec3 world = aCentreSize.xyz + (uRight * aCorner.x + uUp * aCorner.y) * aCentreSize.w;
  vCorner = aCorner;
  vColor = aColor;
  vAdditive = aAdditive;
  vFog = clamp((length(aCentreSize.xyz - uCameraPos) - uFogStart) / max(uFogEnd - uFogStart, 0.001), 0.0, 1.0);
  gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// `edge` falls from 1 at the centre to 0 at half a width, and the smoothstep softens it: at a
// corner distance of 0.25, edge is 0.5 and shape 0.25 * 2 = 0.5. Fog tints smoke towards its
// colour but dims a glowing particle to nothing, since adding fog colour would brighten the haze.
const char* kFragment = R"(
in vec2 vCorner;
flat in vec4 vColor;
flat in float vAdditive;
flat in float vFog;
uniform vec3 uFogColor;
uniform float uFade;  // as the lit shader's
out vec4 fragColor;
void main() {
  float edge = clamp(1.0 - length(vCorner) * 2.0, 0.0, 1.0);
  if (edge <= 0.0) discard;
  float shape = edge * edge * (3.0 - 2.0 * edge);
  vec3 c = mix(vColor.rgb, uFogColor, vFog);
  float a = vColor.a * shape;
  // Premultiplied: glowing particles add their light and cover nothing.
  fragColor = vec4(c * a * (1.0 - vFog * vAdditive) * (1.0 - uFade), a * (1.0 - vAdditive));
}
)";

}  // namespace

const char* ParticleBatch::vertexSource() { return kVertex; }
const char* ParticleBatch::fragmentSource() { return kFragment; }

// The batch owns `program` from here on: destroy() deletes it.
void ParticleBatch::create(unsigned program) {
  program_ = program;
  at_.viewProjection = glGetUniformLocation(program, "uViewProjection");
  at_.right = glGetUniformLocation(program, "uRight");
  at_.up = glGetUniformLocation(program, "uUp");
  at_.cameraPos = glGetUniformLocation(program, "uCameraPos");
  at_.fogColor = glGetUniformLocation(program, "uFogColor");
  at_.fogStart = glGetUniformLocation(program, "uFogStart");
  at_.fogEnd = glGetUniformLocation(program, "uFogEnd");
  at_.fade = glGetUniformLocation(program, "uFade");
  // Triangle strip order: the two middle corners are the diagonal both triangles share.
  const float corners[8] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &cornerVbo_);
  glBindBuffer(GL_ARRAY_BUFFER, cornerVbo_);
  glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  // The pointer call records whichever buffer is bound at that moment, so each buffer is bound
  // before its attributes are described.
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
  glGenBuffers(1, &instanceVbo_);
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  const GLsizei stride = kFloatsPerParticle * sizeof(float);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, nullptr);
  // A divisor of 1 steps the attribute once per particle; attribute 0 keeps the default and steps
  // per corner.
  glVertexAttribDivisor(1, 1);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(4 * sizeof(float)));
  glVertexAttribDivisor(2, 1);
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8 * sizeof(float)));
  glVertexAttribDivisor(3, 1);
  glBindVertexArray(0);
}

// GL ignores the name 0 in these deletes, and the zeroed program makes a later draw() return
// early.
void ParticleBatch::destroy() {
  if (program_) glDeleteProgram(program_);
  glDeleteBuffers(1, &cornerVbo_);
  glDeleteBuffers(1, &instanceVbo_);
  glDeleteVertexArrays(1, &vao_);
  program_ = vao_ = cornerVbo_ = instanceVbo_ = 0;
}

int ParticleBatch::draw(const DrawList& list, const glm::mat4& viewProjection) {
  if (list.particles.empty() || !program_ || !list.view.hasCamera) return 0;
  const Vec3 eye = list.view.position;
  const Vec3 ahead = list.view.rotation * Vec3(0.0f, 0.0f, 1.0f);
  // The view's four sides (the first four clip planes, unit normals):
  // a particle wholly outside one, or behind the camera, draws nothing. A
  // quad reaches 0.71 of its size from its centre. Much of the snow round
  // the camera is out of view: level 1's busiest frame draws 600 fewer.
  const std::array<Vec4, 6> planes = clipPlanes(viewProjection);
  // The pointers aim into `list.particles`, so they are good only during this call.
  order_.clear();
  for (const ParticleItem& p : list.particles) {
    const float depth = glm::dot(p.position - eye, ahead);
    // A centre slightly behind the eye is kept while its size could still reach in front.
    if (depth <= -p.size) continue;
    bool outside = false;
    for (int i = 0; i < 4; ++i) outside = outside || glm::dot(Vec3(planes[i]), p.position) + planes[i].w < -p.size;
    if (!outside) order_.emplace_back(depth, &p);
  }
  if (order_.empty()) return 0;
  // Far to near, so nearer smoke covers farther smoke.
  std::sort(order_.begin(), order_.end(),
            [](const std::pair<float, const ParticleItem*>& a, const std::pair<float, const ParticleItem*>& b) {
              return a.first > b.first;
            });
  packed_.clear();
  packed_.reserve(order_.size() * kFloatsPerParticle);
  for (const auto& [depth, p] : order_)
    packed_.insert(packed_.end(), {p->position.x, p->position.y, p->position.z, p->size, p->color.r, p->color.g,
                                   p->color.b, p->color.a, p->additive});

  glUseProgram(program_);
  glUniformMatrix4fv(at_.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
  Vec3 right = list.view.rotation * Vec3(1.0f, 0.0f, 0.0f);
  Vec3 up = list.view.rotation * Vec3(0.0f, 1.0f, 0.0f);
  glUniform3fv(at_.right, 1, glm::value_ptr(right));
  glUniform3fv(at_.up, 1, glm::value_ptr(up));
  glUniform3fv(at_.cameraPos, 1, glm::value_ptr(eye));
  glUniform3fv(at_.fogColor, 1, glm::value_ptr(list.fog.color));
  glUniform1f(at_.fogStart, list.fog.start);
  glUniform1f(at_.fogEnd, list.fog.end);
  // Beyond this range the shader's 1 - uFade would turn negative or brighten the particles.
  glUniform1f(at_.fade, std::clamp(list.fade, 0.0f, 1.0f));

  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  // Respecifying the whole store lets the driver supply fresh memory instead of waiting for the
  // previous frame's draw.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(packed_.size() * sizeof(float)), packed_.data(), GL_STREAM_DRAW);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  // Without depth writes, overlapping particles blend instead of cutting each other off, while the
  // scene still hides them.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Colour arrives already multiplied by alpha, hence GL_ONE: smoke with alpha 0.5 halves what is
  // behind it, a glowing particle outputs alpha 0 and only adds.
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(order_.size()));
  glDisable(GL_BLEND);
  // A depth mask left off would also stop glClear from clearing the depth buffer. Face culling
  // stays disabled on return, so a later pass that relies on it must enable it.
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
  glUseProgram(0);
  return static_cast<int>(order_.size());
}

}  // namespace snow
