#include <gtest/gtest.h>

#include "platform/NativeAdView.h"
#include "platform/Ui.h"
#include "support/TestWorld.h"
#include "ui/UiLayout.h"

namespace snow::test {
namespace {

constexpr float kW = 1280.0f, kH = 720.0f;

std::vector<WidgetBox> layout(TestWorld& w, const AdScreenView& ads = {}) {
  return layoutWidgets(w.engine().liveComponents(), kW, kH, ads);
}

const char* kHud = R"({"objects": [
  {"name": "Back", "components": [{"type": "Panel", "layer": 0, "rect": [0, 0, 1, 1], "color": [0, 0, 0, 0.5]}]},
  {"name": "Pause", "components": [{"type": "Panel", "layer": 5, "rect": [0.25, 0.25, 0.5, 0.5]}],
   "children": [{"name": "Resume", "components": [{"type": "Button", "layer": 5, "rect": [0.4, 0.4, 0.2, 0.1]}]},
                {"name": "Caption", "components": [{"type": "Text", "layer": 5, "rect": [0.4, 0.3, 0.2, 0.05], "text": "Paused"}]}]},
  {"name": "Go", "components": [{"type": "Button", "layer": 1, "rect": [0.0, 0.0, 0.1, 0.1]}]},
  {"name": "Clear", "components": [{"type": "Panel", "layer": 9, "rect": [0, 0, 0.05, 0.05], "color": [1, 1, 1, 0]}]},
  {"name": "Gone", "active": false, "components": [{"type": "Button", "layer": 9, "rect": [0, 0, 1, 1]}]},
  {"name": "Flat", "components": [{"type": "Panel", "layer": 9, "rect": [0.5, 0.5, 0, 0.2]}]}
]})";

TEST(UiLayout, LiveWidgetsInLayerThenHierarchyOrderInPixels) {
  TestWorld w;
  w.loadJson("S", kHud);
  std::vector<WidgetBox> boxes = layout(w);
  std::vector<std::string> order;
  for (const WidgetBox& b : boxes) order.push_back(b.widget->object().name());
  // Inactive and zero-sized widgets are left out.
  EXPECT_EQ(order, (std::vector<std::string>{"Back", "Go", "Pause", "Resume", "Caption", "Clear"}));
  const WidgetBox& resume = boxes[3];
  EXPECT_EQ(resume.kind, BoxKind::Button);
  EXPECT_FLOAT_EQ(resume.rect.x0, 512.0f);
  EXPECT_FLOAT_EQ(resume.rect.y0, 288.0f);
  EXPECT_FLOAT_EQ(resume.rect.x1, 768.0f);
  EXPECT_FLOAT_EQ(resume.rect.y1, 360.0f);
}

struct HitCase {
  float x, y;
  const char* expected;  // object name of the box hit, "" for none
};

TEST(UiLayout, TheTopmostWidgetCatchingThePointerTakesIt) {
  TestWorld w;
  w.loadJson("S", kHud);
  std::vector<WidgetBox> boxes = layout(w);
  const HitCase cases[] = {
      {600, 270, "Pause"},   // on the pause panel, above the dark backdrop
      {600, 320, "Resume"},  // the button on the panel
      {620, 230, "Pause"},   // the caption is text: the panel under it takes it
      {20, 20, "Go"},        // the clear panel on top lets the pointer through
      {1200, 700, "Back"},
      {-5, 10, ""},
  };
  for (const HitCase& c : cases) {
    int i = topmostAt(boxes, c.x, c.y);
    std::string got = i < 0 ? "" : boxes[i].widget->object().name();
    EXPECT_EQ(got, c.expected) << "at " << c.x << "," << c.y;
  }
}

TEST(UiLayout, AdPlaceholdersDrawAboveEveryWidget) {
  TestWorld w;
  w.loadJson("S", R"({"objects": [
    {"name": "Top", "components": [{"type": "Panel", "layer": 100, "rect": [0, 0, 1, 1]}]},
    {"name": "Native", "components": [{"type": "NativeAdView", "rect": [0.1, 0.1, 0.2, 0.2]}]},
    {"name": "Idle", "components": [{"type": "NativeAdView", "rect": [0.5, 0.5, 0.2, 0.2]}]}]})");
  w.get<NativeAdView>("/Native").content = "placement 8";
  AdScreenView ads;
  ads.bannerShown = true;
  ads.interstitialPlacement = 3;
  std::vector<WidgetBox> boxes = layout(w, ads);
  ASSERT_EQ(boxes.size(), 4u);  // the empty native view shows nothing
  EXPECT_EQ(boxes[0].kind, BoxKind::NativeAd);
  EXPECT_EQ(boxes[1].widget->object().name(), "Top");
  EXPECT_EQ(boxes[2].kind, BoxKind::Banner);
  EXPECT_EQ(boxes[3].kind, BoxKind::Interstitial);
  EXPECT_NE(boxes[3].text.find("placement 3"), std::string::npos);
  EXPECT_EQ(topmostAt(boxes, 640, 360), 3);
}

struct RadialCase {
  float amount;
  size_t points;         // centre + border points
  bool rightHalfOnly;    // everything at or right of the centre line
};

TEST(UiLayout, ANativeAdDrawsInItsOwnLayerAmongTheWidgets) {
  TestWorld w;
  w.loadJson("S", R"({"objects": [
    {"name": "Loading", "components": [{"type": "Panel", "layer": 30, "rect": [0, 0, 1, 1]}],
     "children": [{"name": "Ad", "components": [{"type": "NativeAdView", "layer": 31, "rect": [0.3, 0.3, 0.4, 0.4]}]}]},
    {"name": "Top", "components": [{"type": "Panel", "layer": 40, "rect": [0, 0, 0.1, 0.1]}]}]})");
  w.get<NativeAdView>("/Loading/Ad").content = "placement 8";
  std::vector<WidgetBox> boxes = layout(w);
  ASSERT_EQ(boxes.size(), 3u);
  // Above the loading screen that holds it, below what sits higher.
  EXPECT_EQ(boxes[0].widget->object().name(), "Loading");
  EXPECT_EQ(boxes[1].kind, BoxKind::NativeAd);
  EXPECT_EQ(boxes[2].widget->object().name(), "Top");
}

TEST(UiLayout, RadialFillSweepsClockwiseFromTwelve) {
  PixelRect r{100, 100, 300, 200};  // centre (200, 150)
  const RadialCase cases[] = {
      {0.0f, 0, true},
      {0.1f, 3, true},   // inside the first corner
      {0.5f, 5, true},   // top-right and bottom-right corners, ends at six
      {0.75f, 6, false},
      {1.0f, 7, false},  // every corner, back to twelve
      {2.0f, 7, false},  // clamped
  };
  for (const RadialCase& c : cases) {
    std::vector<Vec2> fan = radialFill(r, c.amount);
    ASSERT_EQ(fan.size(), c.points) << c.amount;
    if (fan.empty()) continue;
    EXPECT_EQ(fan[0], Vec2(200, 150));
    EXPECT_NEAR(fan[1].x, 200.0f, 1e-3f);
    EXPECT_NEAR(fan[1].y, 100.0f, 1e-3f) << "starts at twelve o'clock";
    for (const Vec2& p : fan) {
      EXPECT_GE(p.x, r.x0 - 1e-3f);
      EXPECT_LE(p.x, r.x1 + 1e-3f);
      EXPECT_GE(p.y, r.y0 - 1e-3f);
      EXPECT_LE(p.y, r.y1 + 1e-3f);
      if (c.rightHalfOnly) {
        EXPECT_GE(p.x, 200.0f - 1e-3f) << c.amount;
      }
    }
  }
  // A quarter turn on a wide rect ends on the right edge at the middle.
  std::vector<Vec2> quarter = radialFill(r, 0.25f);
  EXPECT_NEAR(quarter.back().x, 300.0f, 1e-3f);
  EXPECT_NEAR(quarter.back().y, 150.0f, 1e-3f);
}

TEST(UiLayout, FillAndFontSizes) {
  PixelRect r{10, 0, 110, 20};
  EXPECT_FLOAT_EQ(horizontalFill(r, 0.3f).x1, 40.0f);
  EXPECT_FLOAT_EQ(horizontalFill(r, -1.0f).x1, 10.0f);
  EXPECT_FLOAT_EQ(horizontalFill(r, 5.0f).x1, 110.0f);
  EXPECT_FLOAT_EQ(fontPixels(24.0f, 720.0f), 24.0f);
  EXPECT_FLOAT_EQ(fontPixels(24.0f, 1080.0f), 36.0f);
}

}  // namespace
}  // namespace snow::test

namespace snow::test {
namespace {

// Two small buttons of the same layer 10 points apart, one under a card's
// button of a higher layer, and a full-width bar, on a 844 x 390 screen.
const char* kSmall = R"({"objects": [
  {"name": "Upper", "components": [{"type": "Button", "layer": 3, "rect": [0.1, 0.3, 0.1, 0.06]}]},
  {"name": "Lower", "components": [{"type": "Button", "layer": 3, "rect": [0.1, 0.3856, 0.1, 0.06]}]},
  {"name": "Corner", "components": [{"type": "Button", "layer": 3, "rect": [0.0, 0.94, 0.05, 0.06]}]},
  {"name": "Card", "components": [{"type": "Button", "layer": 9, "rect": [0.5, 0.5, 0.2, 0.06]}]},
  {"name": "UnderCard", "components": [{"type": "Button", "layer": 3, "rect": [0.5, 0.5769, 0.2, 0.06]}]},
  {"name": "Bar", "components": [{"type": "Panel", "layer": 1, "rect": [0, 0.9, 1, 0.1]}]},
  {"name": "Hint", "components": [{"type": "Text", "layer": 2, "rect": [0.3, 0.9, 0.4, 0.05], "fontSize": 16, "text": "hint"}]}
]})";

// Each control grows round its centre to a thumb's size, unless a
// neighbour of its own layer or above stops it: then it takes half the gap
// and grows on its other side; a screen edge or a safe-area inset moves it
// back inside. A lower layer's control yields to the card above it.
TEST(UiLayout, SmallControlsGrowToAThumbWithoutCoveringTheirNeighbours) {
  TestWorld w;
  w.loadJson("S", kSmall);
  UiMetrics m;
  m.insetLeft = 30.0f;
  m.insetBottom = 20.0f;
  std::vector<WidgetBox> boxes = layoutWidgets(w.engine().liveComponents(), 844.0f, 390.0f, {}, m);
  auto rect = [&](const char* name) {
    for (const WidgetBox& b : boxes)
      if (b.widget && b.widget->object().name() == name) return b.rect;
    ADD_FAILURE() << "no " << name;
    return PixelRect{};
  };
  for (const char* name : {"Upper", "Lower", "Corner", "Card", "UnderCard"}) {
    SCOPED_TRACE(name);
    PixelRect r = rect(name);
    EXPECT_GE(std::min(r.width(), r.height()), 44.0f - 1e-3f);
    EXPECT_GE(r.x0, m.insetLeft - 1e-3f) << "out of the notch";
    EXPECT_LE(r.y1, 390.0f - m.insetBottom + 1e-3f);
  }
  PixelRect upper = rect("Upper"), lower = rect("Lower");
  EXPECT_LT(upper.y1, lower.y0) << "a line stays between them";
  EXPECT_LT(rect("UnderCard").y0, rect("Card").y1) << "the card's button does not yield to what lies under it";
  EXPECT_GE(rect("Card").height(), 44.0f - 1e-3f);
  PixelRect bar = rect("Bar");
  EXPECT_FLOAT_EQ(bar.x0, 0.0f) << "a full-width bar still spans the screen";
  EXPECT_FLOAT_EQ(bar.x1, 844.0f);
  for (const WidgetBox& b : boxes)
    if (b.kind == BoxKind::Text) EXPECT_FLOAT_EQ(b.textPixels, 12.0f) << "16 at 720 lines is 8.7 here";
}

}  // namespace
}  // namespace snow::test
