// The shipped menu screens as the pointer sees them: the decorations drawn
// around the buttons (outlines, lips, shadows, glows, card rims, padlocks)
// never sit over a button that should answer, an open card shields what
// lies under it, the padlocks draw over their tiles and the loading screen
// leaves its native ad visible.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/NativeAdView.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"
#include "support/TestWorld.h"
#include "ui/UiLayout.h"
#include "unit/menus/RecordingAds.h"

namespace snow::test {
namespace {

constexpr float kW = 1280.0f, kH = 720.0f;

std::vector<WidgetBox> layout(TestWorld& w) { return layoutWidgets(w.engine().liveComponents(), kW, kH); }

int indexOf(const std::vector<WidgetBox>& boxes, const Component* c) {
  for (size_t i = 0; i < boxes.size(); ++i)
    if (boxes[i].widget == c) return static_cast<int>(i);
  return -1;
}

bool under(const SceneObject& o, const std::string& root) {
  return !root.empty() && o.path().rfind(root + "/", 0) == 0;
}

void press(TestWorld& w, const std::string& path) { ASSERT_TRUE(w.get<Button>(path).click()) << path; }

struct Screen {
  const char* name;
  const char* scene;
  int privacy;  // stored consent, -1 for none
  std::function<void(TestWorld&)> reach;  // presses that bring the screen up
  const char* modal;  // the open card: only its buttons answer; "" for none
};

// Every menu screen, by the presses that bring it up.
std::vector<Screen> shippedScreens() {
  return {
      {"first run", "MainMenu", -1, [](TestWorld&) {}, "/Canvas/PrivacyPanel"},
      {"main menu", "MainMenu", 1, [](TestWorld&) {}, ""},
      {"exit screen", "MainMenu", 1,
       [](TestWorld& w) {
         w.engine().input().setBackReleased(true);
         w.step();
       },
       "/Canvas/ExitPanel"},
      {"privacy reopened", "MainMenu", 1, [](TestWorld& w) { press(w, "/Canvas/PrivacyBtn"); },
       "/Canvas/PrivacyPanel"},
      {"levels", "LevelSelection", -1, [](TestWorld&) {}, ""},
      {"level chosen", "LevelSelection", -1, [](TestWorld& w) { press(w, "/Canvas/Level2"); }, ""},
      {"loading", "LevelSelection", -1,
       [](TestWorld& w) {
         press(w, "/Canvas/Level1");
         press(w, "/Canvas/PlayBtn");
       },
       "/Canvas/Loading"},
      {"characters", "CharacterSelection", -1, [](TestWorld&) {}, ""},
      {"locked character", "CharacterSelection", -1, [](TestWorld& w) { press(w, "/Canvas/NextBtn"); }, ""},
      {"unlock card", "CharacterSelection", -1,
       [](TestWorld& w) {
         press(w, "/Canvas/NextBtn");
         press(w, "/Canvas/UnlockBtn");
       },
       "/Canvas/ConfirmationPanel"},
      {"later card", "CharacterSelection", -1,
       [](TestWorld& w) {
         press(w, "/Canvas/PrevBtn");
         press(w, "/Canvas/UnlockBtn");
       },
       "/Canvas/CompletionPanel2"},
      {"cars", "VehicleSelection", -1, [](TestWorld&) {}, ""},
  };
}

// The screen `s` brought up in `w`.
void bringUp(TestWorld& w, const Screen& s) {
  w.engine().addSceneSource("GamePlay", R"({"objects": [{"name": "Level"}]})");
  w.settings().values["unlockedLevels"] = 3;
  if (s.privacy >= 0) w.settings().values["privacy"] = s.privacy;
  w.loadShipped(s.scene);
  w.step();
  s.reach(w);
  w.step();
}

// Every live, interactable button answers a press at its centre, unless an
// open card lies over it.
TEST(MenuScreensTest, ButtonsAnswerAtTheirCentreAndOpenCardsShieldTheRest) {
  const std::vector<Screen> screens = shippedScreens();
  for (const Screen& s : screens) {
    SCOPED_TRACE(s.name);
    RecordingAds ads;
    TestWorld w;
    bringUp(w, s);
    if (*s.modal) {
      ASSERT_TRUE(w.at(s.modal).activeInHierarchy());
    }
    std::vector<WidgetBox> boxes = layout(w);
    int buttons = 0;
    for (size_t i = 0; i < boxes.size(); ++i) {
      auto* b = boxes[i].kind == BoxKind::Button ? static_cast<Button*>(boxes[i].widget) : nullptr;
      if (!b || !b->interactable()) continue;
      ++buttons;
      const PixelRect& r = boxes[i].rect;
      int top = topmostAt(boxes, (r.x0 + r.x1) * 0.5f, (r.y0 + r.y1) * 0.5f);
      const std::string path = b->object().path();
      if (!*s.modal || under(b->object(), s.modal)) {
        EXPECT_EQ(top, static_cast<int>(i)) << path << " is covered by "
                                            << (top >= 0 ? boxes[top].widget->object().path() : "nothing");
      } else {
        EXPECT_NE(top, static_cast<int>(i)) << path << " answers through the open card";
      }
    }
    EXPECT_GT(buttons, 0);
  }
}

// On a phone held sideways (844 x 390 points) every control of every menu
// screen is a thumb's 44 points on its short side and every text at least
// 12 points, and an open card's buttons, grown, still take the press at
// their centre.
TEST(MenuScreensTest, OnAPhoneEveryControlIsThumbSizedAndEveryTextReadable) {
  for (const Screen& s : shippedScreens()) {
    SCOPED_TRACE(s.name);
    RecordingAds ads;
    TestWorld w;
    bringUp(w, s);
    const UiMetrics phone;
    std::vector<WidgetBox> boxes = layoutWidgets(w.engine().liveComponents(), 844.0f, 390.0f, {}, phone);
    int controls = 0;
    for (size_t i = 0; i < boxes.size(); ++i) {
      const WidgetBox& b = boxes[i];
      const std::string path = b.widget ? b.widget->object().path() : "(ad)";
      if (isControl(b.kind)) {
        ++controls;
        EXPECT_GE(std::min(b.rect.width(), b.rect.height()), phone.minControl - 1e-3f)
            << path << " is " << b.rect.width() << " x " << b.rect.height();
      }
      if (b.kind == BoxKind::Text && !static_cast<Text*>(b.widget)->text().empty()) {
        EXPECT_GE(b.textPixels, phone.minText) << path;
      }
      auto* button = b.kind == BoxKind::Button ? static_cast<Button*>(b.widget) : nullptr;
      if (button && button->interactable() && *s.modal && under(button->object(), s.modal)) {
        const PixelRect& r = b.rect;
        EXPECT_EQ(topmostAt(boxes, (r.x0 + r.x1) * 0.5f, (r.y0 + r.y1) * 0.5f), static_cast<int>(i)) << path;
      }
    }
    EXPECT_GT(controls, 0);
  }
}

TEST(MenuScreensTest, PadlocksDrawOverTheirLockedTiles) {
  RecordingAds ads;
  TestWorld w;
  w.settings().values["unlockedLevels"] = 3;
  w.loadShipped("LevelSelection");
  w.step();
  std::vector<WidgetBox> boxes = layout(w);
  for (int n = 1; n <= 8; ++n) {
    SCOPED_TRACE(n);
    const std::string tile = "/Canvas/Level" + std::to_string(n);
    int button = indexOf(boxes, &w.get<Button>(tile));
    int lock = indexOf(boxes, &w.get<Image>(tile + "/Lock"));
    ASSERT_GE(button, 0);
    if (n <= 3) {
      EXPECT_EQ(lock, -1) << "an open level shows no padlock";
      continue;
    }
    ASSERT_GT(lock, button) << "the padlock draws after its tile";
    const PixelRect& t = boxes[button].rect;
    const PixelRect& l = boxes[lock].rect;
    EXPECT_TRUE(l.x0 >= t.x0 && l.x1 <= t.x1 && l.y0 >= t.y0 && l.y1 <= t.y1) << "the padlock sits inside its tile";
    EXPECT_GT(boxes[lock].widget->color.a, 0.5f);
  }
}

// The loading screen up, with its native ad loaded.
void bringUpLoadingWithAd(TestWorld& w) {
  w.engine().addSceneSource("GamePlay", R"({"objects": [{"name": "Level"}]})");
  w.loadShipped("LevelSelection");
  w.step();
  press(w, "/Canvas/Level1");
  press(w, "/Canvas/PlayBtn");
  // What the ad platform does once the ad has loaded.
  auto* view = w.at("/Canvas/Loading/NativeAd").getComponent<NativeAdView>();
  ASSERT_NE(view, nullptr);
  view->content = "an ad";
}

TEST(MenuScreensTest, TheLoadingScreenLeavesItsNativeAdVisible) {
  RecordingAds ads;
  TestWorld w;
  bringUpLoadingWithAd(w);
  if (::testing::Test::HasFatalFailure()) return;
  std::vector<WidgetBox> boxes = layout(w);
  int ad = -1;
  for (size_t i = 0; i < boxes.size(); ++i)
    if (boxes[i].kind == BoxKind::NativeAd) ad = static_cast<int>(i);
  ASSERT_GE(ad, 0);
  const PixelRect& r = boxes[ad].rect;
  // Nothing drawn after the ad covers its middle.
  for (size_t i = ad + 1; i < boxes.size(); ++i) {
    const PixelRect& o = boxes[i].rect;
    EXPECT_FALSE(o.contains((r.x0 + r.x1) * 0.5f, (r.y0 + r.y1) * 0.5f)) << boxes[i].widget->object().path();
  }
  EXPECT_GT(ad, indexOf(boxes, &w.get<Panel>("/Canvas/Loading")));
}

// The presenter hands the UI only the widgets and ad views of the live list:
// every shipped screen, the loading screen's ad and a level's HUD lay out
// from that share box for box as from the whole list.
TEST(MenuScreensTest, TheUiShareOfTheLiveListLaysOutAsTheWholeList) {
  auto same = [](TestWorld& w) {
    const std::vector<Component*>& live = w.engine().liveComponents();
    const std::vector<Component*> share = uiComponents(live);
    EXPECT_LT(share.size(), live.size());
    const std::vector<WidgetBox> all = layoutWidgets(live, kW, kH), fromShare = layoutWidgets(share, kW, kH);
    ASSERT_EQ(fromShare.size(), all.size());
    EXPECT_GT(all.size(), 3u);
    for (size_t i = 0; i < all.size(); ++i) {
      EXPECT_EQ(fromShare[i].widget, all[i].widget) << i;
      EXPECT_EQ(fromShare[i].kind, all[i].kind) << i;
      EXPECT_EQ(fromShare[i].text, all[i].text) << i;
      EXPECT_EQ(fromShare[i].rect.x0, all[i].rect.x0) << i;
      EXPECT_EQ(fromShare[i].rect.y1, all[i].rect.y1) << i;
    }
  };
  for (const Screen& s : shippedScreens()) {
    SCOPED_TRACE(s.name);
    RecordingAds ads;
    TestWorld w;
    bringUp(w, s);
    same(w);
  }
  {
    SCOPED_TRACE("loading screen with its ad");
    RecordingAds ads;
    TestWorld w;
    bringUpLoadingWithAd(w);
    if (::testing::Test::HasFatalFailure()) return;
    same(w);
  }
  {
    SCOPED_TRACE("a level's HUD under the pause panel");
    RecordingAds ads;
    TestWorld w;
    w.loadShipped("GamePlay");
    w.step(2);
    w.at("/PausePanel").setActive(true);
    same(w);
  }
}

}  // namespace
}  // namespace snow::test
