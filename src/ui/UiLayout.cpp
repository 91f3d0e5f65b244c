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
constexpr float kControlGap = 1.0f;  // points kept free on each side of a gap between controls
constexpr float kLabelSize = 28.0f;  // a button label, at 720 lines

// Fractions to points inside the safe area; an axis the rect spans whole
// (a background, a bar across the screen) keeps the full screen.
PixelRect toSafePoints(Vec4 f, float width, float height, const UiMetrics& m) {
  PixelRect r = toPixels(f, width, height);
  float x0 = m.insetLeft, x1 = width - m.insetRight, y0 = m.insetTop, y1 = height - m.insetBottom;
  if (!(f.x <= 0.0f && f.x + f.z >= 1.0f) && x1 > x0) {
    r.x0 = x0 + f.x * (x1 - x0);
    r.x1 = x0 + (f.x + f.z) * (x1 - x0);
  }
  if (!(f.y <= 0.0f && f.y + f.w >= 1.0f) && y1 > y0) {
    r.y0 = y0 + f.y * (y1 - y0);
    r.y1 = y0 + (f.y + f.w) * (y1 - y0);
  }
  return r;
}

// One side of a control grown to `least` round its centre, then moved back
// inside [lo, hi] when that pushed it past an edge.
void growSide(float& a, float& b, float least, float lo, float hi) {
  if (b - a >= least) return;
  float c = (a + b) * 0.5f;
  a = c - least * 0.5f;
  b = c + least * 0.5f;
  if (a < lo) {
    b += lo - a;
    a = lo;
  }
  if (b > hi) {
    a -= b - hi;
    b = hi;
  }
}

}  // namespace

bool isControl(BoxKind kind) {
  return kind == BoxKind::Button || kind == BoxKind::HoldButton || kind == BoxKind::SteeringWheel ||
         kind == BoxKind::Joystick;
}

float textPixels(float fontSize, float screenHeight, const UiMetrics& metrics) {
  return std::max(fontPixels(fontSize, screenHeight), metrics.minText);
}

float buttonLabelPixels(const PixelRect& button, float screenHeight, const UiMetrics& metrics) {
  return std::max(std::min(fontPixels(kLabelSize, screenHeight), button.height() * 0.6f), metrics.minText);
}

PixelRect toPixels(Vec4 f, float width, float height) {
  PixelRect r;
  r.x0 = f.x * width;
  r.y0 = f.y * height;
  r.x1 = (f.x + f.z) * width;
  r.y1 = (f.y + f.w) * height;
  return r;
}

std::vector<Component*> uiComponents(const std::vector<Component*>& live) {
  std::vector<Component*> out;
  for (Component* c : live)
    if (dynamic_cast<Widget*>(c) || dynamic_cast<NativeAdView*>(c)) out.push_back(c);
  return out;
}

std::vector<WidgetBox> layoutWidgets(const std::vector<Component*>& live, float width, float height,
                                     const AdScreenView& ads, const UiMetrics& metrics) {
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
      WidgetBox box{BoxKind::NativeAd, nullptr, toSafePoints(view->rect, width, height, metrics), true,
                    "Test native ad\n" + view->content};
      if (!box.rect.empty()) entries.push_back({view->layer, i, std::move(box)});
      continue;
    }
    auto* w = dynamic_cast<Widget*>(c);
    if (!w) continue;
    WidgetBox box;
    box.widget = w;
    box.rect = toSafePoints(w->rect, width, height, metrics);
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
    } else if (dynamic_cast<TiltSteering*>(w)) {
      box.kind = BoxKind::TiltMeter;  // shows the tilt; the phone, not a finger, steers
    } else if (dynamic_cast<Text*>(w)) {
      box.kind = BoxKind::Text;
    } else if (dynamic_cast<Image*>(w)) {
      box.kind = BoxKind::Image;
      box.catchesPointer = w->color.a > 0.0f;
    } else {
      box.kind = BoxKind::Panel;
      box.catchesPointer = w->color.a > 0.0f;
    }
    if (box.kind == BoxKind::Text)
      box.textPixels = textPixels(static_cast<Text*>(w)->fontSize, height, metrics);
    else if (box.kind == BoxKind::Button && !static_cast<Button*>(w)->label.empty())
      box.textPixels = buttonLabelPixels(box.rect, height, metrics);
    entries.push_back({w->layer, i, std::move(box)});
  }
  // Controls under the least size grow round their centre, but never into
  // another control: each takes at most half the gap to a neighbour (so two
  // buttons side by side still leave a line between them), and where a
  // neighbour or the screen's edge stops one side the other side takes the
  // rest. Across first, then down, each within the band its neighbours
  // (of its own layer or above) leave free.
  std::vector<PixelRect> laid;
  for (const Entry& e : entries) laid.push_back(e.box.rect);
  for (size_t i = 0; i < entries.size(); ++i) {
    WidgetBox& box = entries[i].box;
    if (!isControl(box.kind)) continue;
    const PixelRect was = laid[i];
    if (was.width() >= metrics.minControl && was.height() >= metrics.minControl) continue;
    PixelRect r = was;
    // The free band along one axis: [lo, hi] between the neighbours that
    // share the other axis's extent.
    auto band = [&](bool across, float& lo, float& hi) {
      lo = across ? metrics.insetLeft : metrics.insetTop;
      hi = across ? width - metrics.insetRight : height - metrics.insetBottom;
      for (size_t j = 0; j < entries.size(); ++j) {
        // A control of a lower layer lies under this one's panel: it yields,
        // this one does not.
        if (j == i || !isControl(entries[j].box.kind) || entries[j].layer < entries[i].layer) continue;
        const PixelRect& o = laid[j];
        bool share = across ? (o.y0 < r.y1 && o.y1 > r.y0) : (o.x0 < r.x1 && o.x1 > r.x0);
        if (!share) continue;
        float oLo = across ? o.x0 : o.y0, oHi = across ? o.x1 : o.y1;
        float wLo = across ? was.x0 : was.y0, wHi = across ? was.x1 : was.y1;
        if (oHi <= wLo) lo = std::max(lo, (oHi + wLo) * 0.5f + kControlGap);
        else if (oLo >= wHi) hi = std::min(hi, (oLo + wHi) * 0.5f - kControlGap);
      }
    };
    float lo = 0.0f, hi = 0.0f;
    band(true, lo, hi);
    growSide(r.x0, r.x1, std::min(metrics.minControl, hi - lo), lo, hi);
    band(false, lo, hi);
    growSide(r.y0, r.y1, std::min(metrics.minControl, hi - lo), lo, hi);
    // Never smaller than the scene made it.
    box.rect = PixelRect{std::min(r.x0, was.x0), std::min(r.y0, was.y0), std::max(r.x1, was.x1),
                         std::max(r.y1, was.y1)};
    if (box.kind == BoxKind::Button && box.textPixels > 0.0f)
      box.textPixels = buttonLabelPixels(box.rect, height, metrics);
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
