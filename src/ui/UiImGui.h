// Dear ImGui drawing of the scene's UI widgets (panels, texts, images with
// left-to-right or radial fill, buttons) and of the test-ad placeholders,
// laid out by UiLayout in one full-screen, see-through ImGui window. Clicks
// go through ImGui's button logic: the topmost widget under the pointer takes
// it, and a released press on an interactable, live Button runs
// Button::click() after the drawing (so a click that hides panels does not
// pull widgets from under the drawing). Works at any time scale: it reads the
// unscaled pointer, not game time. Text uses DejaVu Sans. The driving
// controls (hold buttons, steering wheel, joystick) are held while ImGui
// keeps their item active (the mouse) or a finger holds them (touch, one
// pointer a finger), and write their axes to `input` after each pass. With
// `input` set, the keys and pad buttons that buttons name as shortcuts press
// them, the pad's D-pad moves a focus ring between buttons and A presses.
// Depends on ImGui 1.86 with its SDL2 backend; UiRendererGl draws the
// lists. The window and GL context come from RendererGl.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "input/Pointer.h"
#include "ui/AdScreen.h"
#include "ui/UiLayout.h"
#include "ui/UiShortcuts.h"

union SDL_Event;
struct ImFont;
struct ImDrawList;

namespace snow {

class Button;
class Component;
class Input;
class Log;
class RendererGl;
class UiRendererGl;

class UiImGui {
 public:
  static constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

  // Sets ImGui up on the renderer's window; null (with `error`) on failure.
  // A missing font falls back to ImGui's own, with one log line.
  static std::unique_ptr<UiImGui> open(RendererGl& renderer, Log& log, std::string& error);
  ~UiImGui();
  UiImGui(const UiImGui&) = delete;
  UiImGui& operator=(const UiImGui&) = delete;

  // The run loop passes every SDL event here (window size, focus).
  void processEvent(const SDL_Event& event);
  // The pointer ImGui sees in the next draw (from SdlInput, or a test).
  void setPointer(const Pointer& pointer) { pointer_ = pointer; }
  // The fingers on the screen in the next draw. Each finger takes the
  // topmost widget under its touch-down and keeps it until lifted: a
  // driving control is held meanwhile, a button is pressed when the finger
  // lifts over it.
  void setTouches(const Touches& touches) { touches_ = touches; }
  // The button the pad's focus is on, if any.
  const Widget* focused() const { return focus_.focused(); }
  // The controls overlay (H, the pad's LB or a button that togglesHelp).
  bool helpShown() const { return helpShown_; }
  // Whether the player plays by touch: since the last finger, no key or pad
  // button was pressed. Texts show their touchText then.
  bool touchMode() const { return touchMode_; }
  // The layout's physical rules (points: ImGui's display size is the
  // window's size in points, its framebuffer scale the pixel ratio). The
  // page sets the safe-area insets it reads from the browser.
  void setMetrics(const UiMetrics& metrics) { metrics_ = metrics; }
  const UiMetrics& metrics() const { return metrics_; }
  // Lays out and draws the widgets of `live` (the engine's live list, or
  // just its widgets and ad views: uiComponents) over the 3D frame; with
  // `interact`, a finished click runs its button. Returns the button whose
  // click ran, if any.
  Component* draw(const std::vector<Component*>& live, bool interact = true);
  // The window rects (pixels x0, y0, x1, y1) the next draw of `live` fills
  // with opaque panels and buttons, or the whole window while the fade is
  // full (setFade before): FramePresenter hands them to the scene, which
  // shades nothing under them.
  std::vector<Vec4> opaqueRects(const std::vector<Component*>& live) const;
  // The screen fade (0 clear .. 1 black) the next draw lays over the scene
  // and the widgets below the pause panel's layer; the pause and result
  // panels and the ads stay above it. The run loop sets it every frame.
  void setFade(float amount) { fade_ = amount; }
  // A fade part way to black is not a black layer blended over the whole
  // window: the scene darkens its own colours by this amount (FramePresenter
  // puts it in the DrawList) and the next draw darkens the widgets under
  // the fade's layer. 0 when nothing is to darken, or while the fade is full
  // (then an opaque black fill covers all, and the scene is not drawn).
  float sceneFade() const { return foldFade && fade_ > 0.0f && fade_ < 1.0f ? fade_ : 0.0f; }
  // What draws ImGui's lists (tests switch its fill paths).
  UiRendererGl& listRenderer() { return *gl_; }
  // Whether the last drawn frame has a widget catching the pointer here.
  bool catchesPointer(float x, float y) const { return topmostAt(lastBoxes_, x, y) >= 0; }
  // The boxes of the last draw; their widget pointers are only good until
  // the scene changes.
  const std::vector<WidgetBox>& lastBoxes() const { return lastBoxes_; }

  // What the ad platform shows on screen; unset: no ad placeholders.
  std::function<AdScreenView()> adScreen;
  // Called when the player clicks the interstitial placeholder away.
  std::function<void()> dismissInterstitial;
  // Asked once per draw for a short line shown across the top of the screen
  // over everything (the windowed run: a save that failed); empty or unset:
  // none. It takes no clicks.
  std::function<std::string()> notice;
  // Where the held driving controls (pedals, wheel, joystick) write their
  // axes after each pass; unset: nowhere.
  Input* input = nullptr;
  // Off, every flat fill draws whole (UiOverdraw.h); tests compare the two.
  bool trimOverdraw = true;
  // Off, a partial fade is a black layer blended over everything below its
  // layer, scene included (sceneFade); tests compare the two.
  bool foldFade = true;
  // Off, outlined texts draw as five dark copies under the text instead of
  // from the atlas's outline channel; tests compare the two.
  bool outlineFromAtlas = true;
  // Pixels the last draw filled for panels and button faces (each layer
  // counted), for the tests of the trimming.
  float lastFillArea() const { return fillArea_; }

 private:
  UiImGui() = default;

  // One draw's passes, in the order draw() runs them.
  enum class BoxState { Idle, Hovered, Held };
  // What the touch, pointer and pad passes gather for the clicks run after
  // the drawing.
  struct Presses {
    std::vector<BoxState> states;               // by box
    std::map<const Widget*, Vec2> touchHeld;    // driving control -> offset in radii
    std::vector<Button*> touchClicks;
    Component* clicked = nullptr;               // the mouse's
    Button* focusClick = nullptr;
    std::vector<Button*> shortcutClicks;
    bool interstitialClosed = false;
  };
  // The opaque fills, from the top box down; the boxes drawn after box i
  // cover the first from[i + 1] of them.
  struct OpaqueCovers {
    std::vector<PixelRect> above;
    std::vector<int> from;
  };
  void beginFrame(bool interact);
  void touchPass(const std::vector<WidgetBox>& boxes, Presses& presses);
  void pointerPass(const std::vector<WidgetBox>& boxes, Presses& presses);
  void holdDrivingControl(const WidgetBox& box, bool active, Vec2 offset, float dt);
  void drawWidgets(ImDrawList* dl, const std::vector<WidgetBox>& boxes, const std::vector<BoxState>& states, float w,
                   float h);
  static OpaqueCovers opaqueCovers(const std::vector<WidgetBox>& boxes, const std::vector<BoxState>& states);
  static Vec4 buttonColor(const WidgetBox& box, BoxState state);
  void fillVisible(ImDrawList* dl, const std::vector<WidgetBox>& boxes, size_t i, const OpaqueCovers& covers,
                   unsigned color);
  void drawBox(ImDrawList* dl, const std::vector<WidgetBox>& boxes, size_t i, BoxState state,
               const OpaqueCovers& covers, float h);
  void padAndKeys(const std::vector<WidgetBox>& boxes, Presses& presses);
  void drawFocusRing(ImDrawList* dl, const std::vector<WidgetBox>& boxes, float h);
  void drawHelp(ImDrawList* dl, const std::vector<WidgetBox>& boxes, float w, float h);
  void drawNotice(ImDrawList* dl, float w, float h);
  Component* runClicks(const Presses& presses);

  RendererGl* renderer_ = nullptr;
  ImFont* font_ = nullptr;
  Pointer pointer_;
  Touches touches_;
  struct Capture {
    Widget* widget = nullptr;
    BoxKind kind = BoxKind::Panel;
  };
  std::map<int64_t, Capture> captures_;  // by finger id
  UiFocus focus_;
  bool helpShown_ = false;
  bool touchMode_ = false;
  std::vector<WidgetBox> lastBoxes_;
  UiMetrics metrics_;
  bool platformReady_ = false;
  float fade_ = 0.0f;
  std::unique_ptr<UiRendererGl> gl_;  // draws ImGui's lists; the GL holds the font atlas
  float fillArea_ = 0.0f;
};

}  // namespace snow
