// The renderer interface and the list of what to draw in one frame. The
// list is plain data collected from the scene's live components (see
// DrawList.h); a renderer never reaches into behaviours. RendererGl draws into
// an SDL2 window with OpenGL 3.3 core. Headless runs draw nothing: the engine
// has no presenter then, so no draw list is collected at all.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "render/DrawList.h"

namespace snow {

class Renderer {
 public:
  virtual ~Renderer() = default;
  // Size of the drawable area in pixels.
  virtual int width() const = 0;
  virtual int height() const = 0;
  // The presenter calls these once per frame, in this order: the 3D scene
  // (clears the frame), then whatever the UI draws, then the fade overlay,
  // then (optionally) a read-back, then present.
  virtual void drawScene(const DrawList& list) = 0;
  // A black layer over everything drawn so far; `amount` 0 clear .. 1 black.
  virtual void drawFade(float amount) = 0;
  // The frame drawn so far as RGBA rows from the top; false if unavailable.
  virtual bool readPixels(std::vector<uint8_t>& rgba, int& width, int& height) = 0;
  // Shows the frame.
  virtual void present() = 0;

  // What the last drawScene sent to the GPU (for --stats).
  struct DrawStats {
    int drawCalls = 0;
    int64_t triangles = 0;
  };
  virtual DrawStats lastDrawStats() const { return {}; }
};

}  // namespace snow
