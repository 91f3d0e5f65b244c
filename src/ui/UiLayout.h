// Layout maths of the UI, free of ImGui: which widgets show, in what order,
// where in pixels, which one a pointer hits, and the shapes of fill bars.
// Widgets show while live; a rect is in screen fractions from the top left;
// higher layers draw later, and within a layer the scene's hierarchy order
// holds (later on top). Panels, images and buttons catch the pointer (a
// fully clear panel does not); texts never do; the driving controls (hold
// buttons, steering wheel, joystick) always do. Ad placeholders draw above
// every widget.
//
// Sizes are in points (a web page's CSS pixels, a desktop window's pixels),
// so a phone's thumb rules hold at any pixel ratio: every control is at
// least UiMetrics::minControl on its short side (grown round its centre and
// kept on screen), every text at least minText, and nothing but what spans
// the whole screen (backgrounds, fades, bars) lies in the safe-area insets
// (a phone's notch and rounded corners).
#pragma once

#include <string>
#include <vector>

#include "platform/Math.h"
#include "ui/AdScreen.h"

namespace snow {

class Component;
class Widget;

struct PixelRect {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  float width() const { return x1 - x0; }
  float height() const { return y1 - y0; }
  bool contains(float x, float y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
  bool empty() const { return width() <= 0.0f || height() <= 0.0f; }
};

enum class BoxKind { Panel, Text, Image, Button, HoldButton, SteeringWheel, Joystick, TiltMeter, NativeAd, Banner, Interstitial, Rewarded };

struct WidgetBox {
  BoxKind kind = BoxKind::Panel;
  Widget* widget = nullptr;  // null for ad placeholders
  PixelRect rect;
  bool catchesPointer = false;
  std::string text;  // an ad placeholder's caption
  float textPixels = 0.0f;  // a text's or a button label's size, 0 for none
};

// The physical rules of the layout, in points.
struct UiMetrics {
  float minControl = 44.0f;  // about 7 mm: a thumb's tap
  float minText = 12.0f;
  // Safe-area insets: left, top, right, bottom.
  float insetLeft = 0.0f, insetTop = 0.0f, insetRight = 0.0f, insetBottom = 0.0f;
};

// Whether a box is one the player presses or holds.
bool isControl(BoxKind kind);

// Screen fractions (x, y, w, h) to pixels on a `width` x `height` screen.
PixelRect toPixels(Vec4 fractions, float width, float height);

// The components the UI lays out, draws or reads (widgets and native ad
// views) out of `live`, in its order. A level's live list holds thousands
// of renderers and colliders and a few dozen of these: the presenter keeps
// this list while the live one stands and hands it to the UI's passes.
std::vector<Component*> uiComponents(const std::vector<Component*>& live);

// Every box to draw this frame, in draw order. `live` is the engine's live
// component list in hierarchy order.
std::vector<WidgetBox> layoutWidgets(const std::vector<Component*>& live, float width, float height,
                                     const AdScreenView& ads = {}, const UiMetrics& metrics = {});

// A text's size after the rules: `fontSize` at 720 lines, at least minText.
float textPixels(float fontSize, float screenHeight, const UiMetrics& metrics);
// A button label's size: the game's label size, within the button's height.
float buttonLabelPixels(const PixelRect& button, float screenHeight, const UiMetrics& metrics);

// Index of the topmost box catching the pointer at (x, y); -1 for none.
int topmostAt(const std::vector<WidgetBox>& boxes, float x, float y);

// A text's size in pixels: sizes are given at 720 screen lines.
float fontPixels(float fontSize, float screenHeight);

// Left-to-right fill: the part of `r` that `amount` (0..1) covers.
PixelRect horizontalFill(const PixelRect& r, float amount);

// Radial fill as a triangle fan: the rect's centre first, then points on the
// rect's border sweeping clockwise from twelve o'clock over `amount` of a
// full turn. Empty for amount 0.
std::vector<Vec2> radialFill(const PixelRect& r, float amount);

}  // namespace snow
