// Draws every particle of a frame (DrawList::particles) in one instanced
// draw call: a camera-facing quad per particle with a soft round edge, sorted
// far to near, premultiplied so that one blend state serves both smoke that
// covers (alpha) and fire that glows (additive). Depth-tested against the
// scene, no depth writes. The GL renderer owns one and links its program
// from the sources below (GLSL shared by 3.3 core and ES 3.0).
#pragma once

#include <utility>
#include <vector>

#include "render/DrawList.h"

namespace snow {

class ParticleBatch {
 public:
  static const char* vertexSource();
  static const char* fragmentSource();

  // Takes a linked program of the sources above; creates the buffers.
  void create(unsigned program);
  // Frees the GL objects; the context must be current.
  void destroy();
  // Draws `list.particles` with the list's camera and fog, in one draw call
  // (none when nothing is in front of the camera); returns the particles drawn.
  int draw(const DrawList& list, const glm::mat4& viewProjection);

 private:
  unsigned program_ = 0;
  unsigned vao_ = 0, cornerVbo_ = 0, instanceVbo_ = 0;
  std::vector<float> packed_;  // reused each frame
  std::vector<std::pair<float, const ParticleItem*>> order_;  // depth along the view, and the particle
  // The program's uniforms, looked up once.
  struct {
    int viewProjection = -1, right = -1, up = -1, cameraPos = -1, fogColor = -1, fogStart = -1, fogEnd = -1, fade = -1;
  } at_;
};

}  // namespace snow
