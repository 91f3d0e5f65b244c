// The same frames through OpenGL ES 3.0 as through desktop OpenGL 3.3 core:
// every shipped scene, 3D and UI, drawn in a small window once per API and
// compared pixel by pixel. Mesa gives both under Xvfb; where the display
// has no ES (or no window at all) the test skips.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <utility>

#include "ads/TestAdPlatform.h"
#include "app/FramePresenter.h"
#include "physics/PhysicsBullet.h"
#include "render/RendererGl.h"
#include "state/GameConstants.h"
#include "support/TestWorld.h"
#include "ui/UiImGui.h"

namespace snow::test {
namespace {

constexpr int kW = 320, kH = 180;

struct Frame {
  std::vector<uint8_t> rgba;
  std::string version;
};

// Loads `scene` on a fresh world, runs `seconds` of fixed steps and draws
// the last frame through a window of the given API.
bool drawScene(const std::string& scene, double seconds, bool gles, Frame& out, std::string& why) {
  TestAdPlatform ads;
  AdPlatform::install(&ads);
  GameConstants::activeLevel = 1;
  GameConstants::isRoboActive = false;
  TestWorld w;
  PhysicsBullet physics(w.engine());
  physics.attach();
  WindowSettings settings;
  settings.width = kW;
  settings.height = kH;
  settings.hidden = true;
  settings.gles = gles;
  std::unique_ptr<RendererGl> renderer = RendererGl::open(settings, why);
  bool ok = false;
  if (renderer && renderer->api() == (gles ? GlApi::Es : GlApi::Desktop)) {
    std::unique_ptr<UiImGui> ui = UiImGui::open(*renderer, w.log(), why);
    if (ui) {
      w.loadShipped(scene);
      w.step(static_cast<int>(seconds * 60));
      // The windowed run's presenter, drawing without taking presses.
      FramePresenter presenter(*renderer, *ui, nullptr);
      FramePresenter::Capture shot;
      ok = presenter.present(w.engine(), {}, {}, false, &shot) && shot.width == kW && shot.height == kH;
      out.rgba = std::move(shot.rgba);
      out.version = renderer->versionText();
    }
  } else if (renderer) {
    why = "asked for " + std::string(gles ? "ES" : "desktop") + ", got " + renderer->versionText();
  }
  renderer.reset();
  AdPlatform::install(nullptr);
  return ok;
}

TEST(Gles, EveryShippedSceneDrawsTheSameThroughEs3AsThroughDesktopGl) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no display";
  struct Case {
    const char* scene;
    double seconds;  // the gameplay scene past its intro, with the truck in play
  };
  const Case cases[] = {{"MainMenu", 0.5},           {"LevelSelection", 0.5}, {"CharacterSelection", 0.5},
                        {"VehicleSelection", 0.5}, {"GamePlay", 6.5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    Frame desktop, es;
    std::string why;
    if (!drawScene(c.scene, c.seconds, false, desktop, why)) GTEST_SKIP() << "no desktop GL window: " << why;
    if (!drawScene(c.scene, c.seconds, true, es, why)) GTEST_SKIP() << "no ES 3.0 window: " << why;
    ASSERT_EQ(desktop.rgba.size(), es.rgba.size());
    EXPECT_NE(es.version.find("OpenGL ES"), std::string::npos) << es.version;
    double sum = 0.0;
    size_t far = 0, pixels = es.rgba.size() / 4;
    long lo = 255, hi = 0;
    for (size_t p = 0; p < pixels; ++p) {
      int worst = 0;
      for (int k = 0; k < 3; ++k) {
        int d = std::abs(int(desktop.rgba[p * 4 + k]) - int(es.rgba[p * 4 + k]));
        sum += d;
        worst = std::max(worst, d);
        lo = std::min<long>(lo, es.rgba[p * 4 + k]);
        hi = std::max<long>(hi, es.rgba[p * 4 + k]);
      }
      if (worst > 8) ++far;
    }
    EXPECT_GT(hi - lo, 100) << "a real picture, not a blank one";
    EXPECT_LT(sum / (pixels * 3.0), 0.5) << "mean difference per channel";
    EXPECT_LT(static_cast<double>(far) / pixels, 0.002) << far << " pixels differ by more than 8 levels";
  }
}

}  // namespace
}  // namespace snow::test
