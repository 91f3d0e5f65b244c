// A shader of ours that does not compile is a failing render test with the
// compiler's words, never a skip: the window and the context are there, so
// the fault is the game's. The same renderer without the fault opens.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "render/RendererGl.h"
#include "render/RendererOrSkip.h"

namespace snow::test {
namespace {

WindowSettings smallHiddenWindow() {
  WindowSettings settings;
  settings.width = 64;
  settings.height = 64;
  settings.hidden = true;
  return settings;
}

// EXPECT_FATAL_FAILURE takes no local variables: the whole attempt is here.
void openWithBrokenLitShader() {
  WindowSettings settings = smallHiddenWindow();
  settings.litFragmentPrefix = "this line is not GLSL;\n";
  std::unique_ptr<RendererGl> renderer;
  openRendererOrSkip(settings, renderer);
}

TEST(ShaderFault, AShaderThatDoesNotCompileFailsTheTestInsteadOfSkippingIt) {
  requireWindowOrSkip();
  if (!windowCheckPassed()) return;
  EXPECT_FATAL_FAILURE(openWithBrokenLitShader(), "the renderer does not start: shader does not compile");

  std::string why;
  OpenFailure failure = OpenFailure::Resources;
  WindowSettings broken = smallHiddenWindow();
  broken.litFragmentPrefix = "this line is not GLSL;\n";
  EXPECT_EQ(RendererGl::open(broken, why, &failure), nullptr);
  EXPECT_EQ(failure, OpenFailure::Resources) << why;

  std::unique_ptr<RendererGl> mended = RendererGl::open(smallHiddenWindow(), why, &failure);
  EXPECT_NE(mended, nullptr) << why;
  EXPECT_EQ(failure, OpenFailure::None);
}

}  // namespace
}  // namespace snow::test
