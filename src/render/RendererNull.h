// The do-nothing renderer: keeps the last list and fade for headless runs
// and tests, draws nothing, has no pixels.
#pragma once

#include "render/Renderer.h"

namespace snow {

class RendererNull : public Renderer {
 public:
  int width() const override { return 1280; }
  int height() const override { return 720; }
  void drawScene(const DrawList& list) override { last = list; }
  void drawFade(float amount) override { lastFade = amount; }
  bool readPixels(std::vector<uint8_t>&, int&, int&) override { return false; }
  void present() override { ++frames; }

  DrawList last;
  float lastFade = 0.0f;
  int frames = 0;
};

}  // namespace snow
