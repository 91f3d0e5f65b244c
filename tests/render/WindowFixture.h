// Base of the real-window tests: a headless test world plus an SDL2 window
// with the GL renderer and the ImGui layer. openWindowOrSkip skips the test
// where no window can be had and fails it where the UI layer will not start;
// SetUp goes on only when `ui` is there.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "render/RendererGl.h"
#include "support/TestWorld.h"
#include "ui/UiImGui.h"

namespace snow::test {

class WindowFixture : public ::testing::Test {
 protected:
  void openWindowOrSkip(int width, int height) {
    WindowSettings settings;
    settings.width = width;
    settings.height = height;
    std::string why;
    renderer = RendererGl::open(settings, why);
    if (!renderer) GTEST_SKIP() << "no window: " << why;
    ui = UiImGui::open(*renderer, w.log(), why);
    if (!ui) FAIL() << why;
  }
  // UI before the renderer: ImGui's GL objects live in the renderer's context.
  void closeWindow() {
    ui.reset();
    renderer.reset();
  }

  TestWorld w;
  std::unique_ptr<RendererGl> renderer;
  std::unique_ptr<UiImGui> ui;
};

}  // namespace snow::test
