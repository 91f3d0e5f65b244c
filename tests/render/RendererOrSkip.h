// The one reason a render test may skip: this machine has no window to
// give, no display or no GL context of either API at all. Everything else
// on the way to a picture is a fault of ours and fails the test with its
// message: a shader that does not compile or link, a program that crashed
// before writing its screenshot or record, a windowed run that fell back
// to headless.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "render/RendererGl.h"

namespace snow::test {

// Opens the renderer into `out`; skips where there is no window here, fails
// where the renderer's own part does not start. Callers go on only when
// `out` is set.
inline void openRendererOrSkip(const WindowSettings& settings, std::unique_ptr<RendererGl>& out) {
  std::string why;
  OpenFailure failure = OpenFailure::None;
  out = RendererGl::open(settings, why, &failure);
  if (out) return;
  if (failure == OpenFailure::NoWindow) GTEST_SKIP() << "no window here: " << why;
  FAIL() << "the renderer does not start: " << why;
}

// For tests of the windowed program: skips where this process cannot have a
// window either, fails where the renderer does not start in it. After it
// passes, a program that gets no window has failed.
inline void requireWindowOrSkip() {
  // The program looks for a display the same way before it tries a window.
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if (!(x && *x) && !(wayland && *wayland)) GTEST_SKIP() << "no display";
  WindowSettings settings;
  settings.width = 64;
  settings.height = 64;
  settings.hidden = true;
  std::unique_ptr<RendererGl> probe;
  openRendererOrSkip(settings, probe);
}

// A test's body goes on after one of the above only when this is true.
inline bool windowCheckPassed() {
  return !::testing::Test::IsSkipped() && !::testing::Test::HasFatalFailure();
}

}  // namespace snow::test
