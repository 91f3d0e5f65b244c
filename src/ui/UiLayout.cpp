#include "ui/UiLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/NativeAdView.h"
#include "platform/Ui.h"

namespace snow {

namespace {

constexpr float kTwoPi = 6.28318530718f;
constexpr float kReferenceLines = 720.0f;  // widget font sizes are given at 720 lines

// Where the test ads sit: the banner as a strip at the bottom centre, the
// full-screen ones over everything.
constexpr Vec4 kBannerRect{0.2f, 0.915f, 0.6f, 0.085f};
constexpr Vec4 kFullScreen{0.0f, 0.0f, 1.0f, 1.0f};

}  // namespace

PixelRect toPixels(Vec4 f, float width, float height) {
  PixelRect r;
  r.x0 = f.x * width;
  r.y0 = f.y * height;
  r.x1 = (f.x + f.z) * width;
  r.y1 = (f.y + f.w) * height;
  return r;
}

std::vector<WidgetBox> layoutWidgets(const std::vector<Component*>& live, float width, float height,
                                     const AdScreenView& ads) {
  struct Entry {
    int layer;
    size_t order;
    WidgetBox box;
  };
  std::vector<Entry> entries;
  for (size_t i = 0; i < live.size(); ++i) {
    Component* c = live[i];
    if (!c->isLive()) continue;
    if (auto* view = dynamic_cast<NativeAdView*>(c)) {
      if (view->content.empty()) continue;
      WidgetBox box{BoxKind::NativeAd, nullptr, toPixels(view->rect, width, height), true,
                    "Test native ad\n" + view->content};
      if (!box.rect.empty()) entries.push_back({view->layer, i, std::move(box)});
      continue;
    }
    auto* w = dynamic_cast<Widget*>(c);
    if (!w) continue;
    WidgetBox box;
    box.widget = w;
    box.rect = toPixels(w->rect, width, height);
    if (box.rect.empty()) continue;
    if (dynamic_cast<Button*>(w)) {
      box.kind = BoxKind::Button;
      box.catchesPointer = true;
    } else if (dynamic_cast<HoldButton*>(w)) {
      box.kind = BoxKind::HoldButton;
      box.catchesPointer = true;
    } else if (dynamic_cast<SteeringWheel*>(w)) {
      box.kind = BoxKind::SteeringWheel;
      box.catchesPointer = true;
    } else if (dynamic_cast<Joystick*>(w)) {
      box.kind = BoxKind::Joystick;
      box.catchesPointer = true;
    } else if (dynamic_cast<Text*>(w)) {
      box.kind = BoxKind::Text;
    } else if (dynamic_cast<Image*>(w)) {
      box.kind = BoxKind::Image;
      box.catchesPointer = w->color.a > 0.0f;
    } else {
      box.kind = BoxKind::Panel;
      box.catchesPointer = w->color.a > 0.0f;
    }
    entries.push_back({w->layer, i, std::move(box)});
  }
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.layer < b.layer; });
  std::vector<WidgetBox> out;
  out.reserve(entries.size() + 2);
  for (Entry& e : entries) out.push_back(std::move(e.box));
  if (ads.bannerShown)
    out.push_back({BoxKind::Banner, nullptr, toPixels(kBannerRect, width, height), true, "Test banner ad"});
  if (ads.interstitialPlacement >= 0)
    out.push_back({BoxKind::Interstitial, nullptr, toPixels(kFullScreen, width, height), true,
                   "Test interstitial ad\nplacement " + std::to_string(ads.interstitialPlacement) + "\n(click to close)"});
  if (ads.rewardedPlaying)
    out.push_back({BoxKind::Rewarded, nullptr, toPixels(kFullScreen, width, height), true,
                   "Test rewarded video\nplaying"});
  return out;
}

int topmostAt(const std::vector<WidgetBox>& boxes, float x, float y) {
  for (int i = static_cast<int>(boxes.size()) - 1; i >= 0; --i)
    if (boxes[i].catchesPointer && boxes[i].rect.contains(x, y)) return i;
  return -1;
}

float fontPixels(float fontSize, float screenHeight) { return fontSize * screenHeight / kReferenceLines; }

PixelRect horizontalFill(const PixelRect& r, float amount) {
  PixelRect f = r;
  f.x1 = r.x0 + r.width() * std::clamp(amount, 0.0f, 1.0f);
  return f;
}

std::vector<Vec2> radialFill(const PixelRect& r, float amount) {
  amount = std::clamp(amount, 0.0f, 1.0f);
  std::vector<Vec2> fan;
  if (amount <= 0.0f || r.empty()) return fan;
  Vec2 c((r.x0 + r.x1) * 0.5f, (r.y0 + r.y1) * 0.5f);
  float hw = r.width() * 0.5f, hh = r.height() * 0.5f;
  // The ray at angle a (clockwise from up, y down the screen) meets the border here.
  auto border = [&](float a) {
    Vec2 d(std::sin(a), -std::cos(a));
    float tx = std::abs(d.x) > 1e-6f ? hw / std::abs(d.x) : 1e30f;
    float ty = std::abs(d.y) > 1e-6f ? hh / std::abs(d.y) : 1e30f;
    return c + d * std::min(tx, ty);
  };
  float end = kTwoPi * amount;
  float corner = std::atan2(hw, hh);
  const float corners[4] = {corner, kTwoPi * 0.5f - corner, kTwoPi * 0.5f + corner, kTwoPi - corner};
  fan.push_back(c);
  fan.push_back(border(0.0f));
  for (float a : corners)
    if (a < end) fan.push_back(border(a));
  fan.push_back(border(end));
  return fan;
}

}  // namespace snow
