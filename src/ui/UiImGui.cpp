#include "ui/UiImGui.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_sdl.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <fstream>

#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Ui.h"
#include "render/RendererGl.h"
#include "ui/UiOverdraw.h"
#include "ui/UiRendererGl.h"

namespace snow {

namespace {

// The font is rasterised once at this size and scaled per text; 48 px keeps
// large titles sharp and small labels readable.
constexpr float kFontAtlasPixels = 48.0f;
constexpr float kButtonLabelSize = 28.0f;  // at 720 lines, as UiLayout's button labels
constexpr float kAdCaptionSize = 30.0f;    // at 720 lines
// The pause panel's layer: it and everything above it (the result panels,
// their prompts, the ads) draw over the screen fade.
constexpr int kAboveFadeLayer = 10;
// The objective dialog's layer: while a panel this high is up (the dialog,
// the pause or a result panel) the controls overlay waits, so it never
// covers what the player must read or press.
constexpr int kModalLayer = 8;

ImU32 toColor(Vec4 c) { return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a)); }

Vec4 shade(Vec4 c, float factor) { return Vec4(glm::clamp(Vec3(c) * factor, 0.0f, 1.0f), c.a); }

// Text inside a rect: word-wrapped to the rect's width, each line aligned
// (0 left, 1 centre, 2 right), the block centred vertically.
// Outlined, each line has dark ink one step round it, so a white text reads
// on snow as well as on the night sky: from the atlas's outline channel, or
// as five dark copies of the line under it (the way the atlas's outline was
// set beside, in the tests).
enum class Outline { None, FromAtlas, Copies };
void drawText(ImDrawList* dl, ImFont* font, float px, const PixelRect& r, const std::string& text, ImU32 color,
              int align, Outline outline = Outline::None) {
  if (text.empty() || px <= 0.0f) return;
  float scale = px / font->FontSize;
  struct Line {
    const char* begin;
    const char* end;
  };
  std::vector<Line> lines;
  const char* s = text.c_str();
  const char* end = s + text.size();
  float wrap = std::max(r.width(), px);
  while (s < end) {
    const char* e = font->CalcWordWrapPositionA(scale, s, end, wrap);
    if (e == s) ++e;  // a single glyph wider than the rect still takes a line
    const char* lineEnd = e;
    while (lineEnd > s && (lineEnd[-1] == '\n' || lineEnd[-1] == ' ')) --lineEnd;
    lines.push_back({s, lineEnd});
    s = e;
    // The break swallows one newline and the blanks after it.
    if (s < end && *s == '\n') ++s;
    while (s < end && *s == ' ') ++s;
  }
  float blockHeight = px * static_cast<float>(lines.size());
  float y = r.y0 + (r.height() - blockHeight) * 0.5f;
  for (const Line& l : lines) {
    float w = font->CalcTextSizeA(px, FLT_MAX, 0.0f, l.begin, l.end).x;
    float x = align == 0 ? r.x0 : align == 2 ? r.x1 - w : r.x0 + (r.width() - w) * 0.5f;
    // From 16 px up the outline of an opaque text is the atlas's own, drawn
    // with the glyph in one pass (UiRendererGl). Smaller texts keep a whole
    // pixel of it; see-through ones keep the copies, whose overlaps darken
    // the outline of a faint text (a title's shadow) as it always looked.
    if (outline == Outline::FromAtlas && px >= 16.0f && (color & IM_COL32_A_MASK) == IM_COL32_A_MASK) {
      UiRendererGl::beginOutlined(dl);
      const int first = dl->VtxBuffer.Size;
      dl->AddText(font, px, ImVec2(x, y), color, l.begin, l.end);
      UiRendererGl::endOutlined(dl, first, scale);
      y += px;
      continue;
    }
    if (outline != Outline::None) {
      const float d = std::max(1.0f, px / 16.0f);
      const ImU32 ink = (color & IM_COL32_A_MASK) | IM_COL32(10, 12, 20, 0);
      for (ImVec2 o : {ImVec2(-d, 0), ImVec2(d, 0), ImVec2(0, -d), ImVec2(0, d), ImVec2(d, d)})
        dl->AddText(font, px, ImVec2(x + o.x, y + o.y), ink, l.begin, l.end);
    }
    dl->AddText(font, px, ImVec2(x, y), color, l.begin, l.end);
    y += px;
  }
}

// What is drawn while one lives goes through the UI renderer's fill path:
// the vertex colours alone, no atlas read (see UiRendererGl). Only fills
// belong there: outlines and lines sample the atlas's baked strokes.
class Fills {
 public:
  explicit Fills(ImDrawList* dl, bool opaque = false) : dl_(dl) {
    dl_->PushTextureID(opaque ? UiRendererGl::kOpaqueFill : UiRendererGl::kSolidFill);
  }
  ~Fills() { dl_->PopTextureID(); }
  Fills(const Fills&) = delete;
  Fills& operator=(const Fills&) = delete;

 private:
  ImDrawList* dl_;
};

// Scales the colour (not the alpha) of the list's vertices from `first` on.
void darkenVertices(ImDrawList* dl, int first, float keep) {
  for (int i = first; i < dl->VtxBuffer.Size; ++i) {
    ImU32& c = dl->VtxBuffer[i].col;
    auto scaled = [&](int shift) {
      const float v = static_cast<float>((c >> shift) & 0xFFu) * keep;
      return static_cast<ImU32>(std::lround(v)) << shift;
    };
    c = (c & IM_COL32_A_MASK) | scaled(IM_COL32_R_SHIFT) | scaled(IM_COL32_G_SHIFT) | scaled(IM_COL32_B_SHIFT);
  }
}

// A sharp-edged rect; a fully opaque one is written without blending.
void fillRect(ImDrawList* dl, const PixelRect& r, ImU32 color) {
  Fills fills(dl, (color & IM_COL32_A_MASK) == IM_COL32_A_MASK);
  dl->AddRectFilled(ImVec2(r.x0, r.y0), ImVec2(r.x1, r.y1), color);
}

ImVec2 centreOf(const PixelRect& r) { return ImVec2((r.x0 + r.x1) * 0.5f, (r.y0 + r.y1) * 0.5f); }
float radiusOf(const PixelRect& r) { return std::min(r.width(), r.height()) * 0.5f; }

// Dark ink on light colours, white on dark ones.
ImU32 inkFor(Vec4 c) {
  return toColor((c.r + c.g + c.b) / 3.0f > 0.55f ? Vec4(0.1f, 0.1f, 0.12f, 1.0f) : Vec4(1.0f));
}

// A pedal or steering button: a rounded slab that sinks a little while held.
void drawHoldButton(ImDrawList* dl, ImFont* font, float screenH, float minText, const PixelRect& rect,
                    const HoldButton& b) {
  PixelRect r = rect;
  Vec4 c = b.color;
  if (b.held()) {
    float inset = std::min(r.width(), r.height()) * 0.04f;
    r = PixelRect{r.x0 + inset, r.y0 + inset, r.x1 - inset, r.y1 - inset};
    c = shade(c, 0.75f);
  }
  float rounding = std::min(r.width(), r.height()) * 0.18f;
  {
    Fills fills(dl);
    dl->AddRectFilled(ImVec2(r.x0, r.y0), ImVec2(r.x1, r.y1), toColor(c), rounding);
  }
  dl->AddRect(ImVec2(r.x0, r.y0), ImVec2(r.x1, r.y1), toColor(Vec4(1, 1, 1, 0.55f * c.a)), rounding, 0,
              std::max(2.0f, screenH / 360.0f));
  // Ridges across the slab, as on a pedal's rubber.
  if (r.height() > r.width() * 1.25f) {
    ImU32 ridge = toColor(Vec4(0, 0, 0, 0.25f * c.a));
    for (int k = 1; k <= 4; ++k) {
      float y = r.y0 + r.height() * (0.08f + 0.07f * static_cast<float>(k));
      dl->AddLine(ImVec2(r.x0 + r.width() * 0.2f, y), ImVec2(r.x1 - r.width() * 0.2f, y), ridge,
                  std::max(2.0f, screenH / 240.0f));
    }
  }
  if (!b.label.empty()) {
    // A one-glyph label (an arrow) is the button's picture: twice the size
    // of a word. Glyphs are counted as UTF-8 lead bytes.
    size_t glyphs = std::count_if(b.label.begin(), b.label.end(),
                                  [](char ch) { return (static_cast<unsigned char>(ch) & 0xC0) != 0x80; });
    float size = glyphs == 1 ? kButtonLabelSize * 2.0f : kButtonLabelSize;
    float px = std::max(std::min({fontPixels(size, screenH), r.height() * 0.5f, r.width() * 0.5f}), minText);
    PixelRect labelRect = r;
    if (r.height() > r.width() * 1.25f) labelRect.y0 = r.y0 + r.height() * 0.55f;  // under the ridges
    drawText(dl, font, px, labelRect, b.label, inkFor(c), 1);
  }
}

// A steering wheel turned by its angle: rim, three spokes, hub and a mark
// at the top of the rim that shows the turn.
void drawWheel(ImDrawList* dl, const PixelRect& rect, const SteeringWheel& wheel) {
  ImVec2 c = centreOf(rect);
  float r = radiusOf(rect);
  Vec4 col = wheel.held() ? shade(wheel.color, 1.15f) : wheel.color;
  ImU32 rim = toColor(col);
  float rimRadius = r * 0.82f, rimWidth = r * 0.16f;
  {
    Fills fills(dl);
    dl->AddCircleFilled(c, r * 0.98f, toColor(Vec4(0, 0, 0, 0.25f * col.a)), 48);
  }
  dl->AddCircle(c, rimRadius, rim, 64, rimWidth);
  float turn = glm::radians(wheel.shownAngle());
  // Screen y runs down: 0 is right, pi/2 is down.
  for (float a : {0.0f, glm::pi<float>() * 0.5f, glm::pi<float>()}) {
    ImVec2 d(std::cos(a + turn), std::sin(a + turn));
    dl->AddLine(ImVec2(c.x + d.x * r * 0.2f, c.y + d.y * r * 0.2f),
                ImVec2(c.x + d.x * rimRadius, c.y + d.y * rimRadius), rim, r * 0.12f);
  }
  Fills fills(dl);
  dl->AddCircleFilled(c, r * 0.26f, toColor(shade(col, 0.7f)), 32);
  ImVec2 top(std::cos(-glm::pi<float>() * 0.5f + turn), std::sin(-glm::pi<float>() * 0.5f + turn));
  dl->AddCircleFilled(ImVec2(c.x + top.x * rimRadius, c.y + top.y * rimRadius), rimWidth * 0.55f,
                      toColor(Vec4(0.95f, 0.25f, 0.15f, col.a)), 16);
}

// The pictures drawn over an image's fill, by name: the steering-mode
// button's three (a wheel, a left and a right arrow, a tilted phone). Other names draw the
// fill alone.
void drawPicture(ImDrawList* dl, const PixelRect& rect, const std::string& picture) {
  ImVec2 c = centreOf(rect);
  float r = std::min(rect.width(), rect.height()) * 0.36f;
  ImU32 ink = toColor(Vec4(0.95f, 0.95f, 0.97f, 1.0f));
  if (picture == "steering_wheel") {
    dl->AddCircle(c, r, ink, 32, r * 0.22f);
    for (float a : {0.0f, glm::pi<float>() * 0.5f, glm::pi<float>()})
      dl->AddLine(c, ImVec2(c.x + std::cos(a) * r, c.y + std::sin(a) * r), ink, r * 0.18f);
    dl->AddCircleFilled(c, r * 0.25f, ink, 16);
  } else if (picture == "steering_tilt") {
    // A phone on its side, turned like a wheel, with an arrow round it.
    float w = r * 1.5f, hh = r * 0.75f;
    float a = 0.35f;
    auto turn = [&](float x, float y) {
      return ImVec2(c.x + x * std::cos(a) - y * std::sin(a), c.y + x * std::sin(a) + y * std::cos(a));
    };
    dl->AddQuad(turn(-w * 0.5f, -hh * 0.5f), turn(w * 0.5f, -hh * 0.5f), turn(w * 0.5f, hh * 0.5f),
                turn(-w * 0.5f, hh * 0.5f), ink, r * 0.16f);
    dl->PathArcTo(c, r * 1.05f, glm::pi<float>() * 1.15f, glm::pi<float>() * 1.75f, 16);
    dl->PathStroke(ink, 0, r * 0.14f);
  } else if (picture == "steering_buttons") {
    float gap = r * 0.35f, w = r * 1.1f;
    dl->AddTriangleFilled(ImVec2(c.x - gap, c.y - r), ImVec2(c.x - gap, c.y + r), ImVec2(c.x - gap - w, c.y), ink);
    dl->AddTriangleFilled(ImVec2(c.x + gap, c.y - r), ImVec2(c.x + gap, c.y + r), ImVec2(c.x + gap + w, c.y), ink);
  }
}

// A joystick: a see-through base and the knob where the thumb holds it.
void drawJoystick(ImDrawList* dl, const PixelRect& rect, const Joystick& stick) {
  ImVec2 c = centreOf(rect);
  float r = radiusOf(rect);
  Vec4 col = stick.color;
  {
    Fills fills(dl);
    dl->AddCircleFilled(c, r * 0.95f, toColor(Vec4(Vec3(col) * 0.4f, 0.35f * col.a)), 48);
  }
  dl->AddCircle(c, r * 0.95f, toColor(Vec4(1, 1, 1, 0.6f * col.a)), 48, std::max(2.0f, r * 0.04f));
  Vec2 k = stick.knob() * (r * 0.55f);
  Vec4 knob = stick.held() ? shade(col, 1.15f) : col;
  {
    Fills fills(dl);
    dl->AddCircleFilled(ImVec2(c.x + k.x, c.y + k.y), r * 0.4f, toColor(knob), 32);
  }
  dl->AddCircle(ImVec2(c.x + k.x, c.y + k.y), r * 0.4f, toColor(Vec4(1, 1, 1, 0.5f * col.a)), 32,
                std::max(2.0f, r * 0.03f));
}

// Tilt steering's level: a rounded track, the dead zone's band in its middle
// and a marker where the phone's turn steers (full lock at the ends).
void drawTiltMeter(ImDrawList* dl, const PixelRect& r, const TiltSteering& tilt) {
  Vec4 col = tilt.color;
  float h = r.height(), rounding = h * 0.5f;
  dl->AddRectFilled(ImVec2(r.x0, r.y0), ImVec2(r.x1, r.y1), toColor(Vec4(Vec3(col) * 0.35f, 0.6f * col.a)), rounding);
  float cx = (r.x0 + r.x1) * 0.5f;
  dl->AddLine(ImVec2(cx, r.y0 + h * 0.2f), ImVec2(cx, r.y1 - h * 0.2f), toColor(Vec4(1, 1, 1, 0.5f * col.a)),
              std::max(2.0f, h * 0.06f));
  float travel = (r.width() - h) * 0.5f;
  ImVec2 marker(cx + travel * tilt.axisValue(), (r.y0 + r.y1) * 0.5f);
  dl->AddCircleFilled(marker, h * 0.38f, toColor(col), 24);
  dl->AddCircle(marker, h * 0.38f, toColor(Vec4(1, 1, 1, 0.7f * col.a)), 24, std::max(2.0f, h * 0.05f));
}

void drawImage(ImDrawList* dl, const PixelRect& rect, const Image& img) {
  ImU32 c = toColor(img.color);
  if (img.radial) {
    std::vector<Vec2> fan = radialFill(rect, img.fillAmount());
    // Seamless wedges: no anti-aliased fringe between fan triangles.
    Fills fills(dl);
    ImDrawListFlags saved = dl->Flags;
    dl->Flags &= ~ImDrawListFlags_AntiAliasedFill;
    for (size_t k = 1; k + 1 < fan.size(); ++k)
      dl->AddTriangleFilled(ImVec2(fan[0].x, fan[0].y), ImVec2(fan[k].x, fan[k].y),
                            ImVec2(fan[k + 1].x, fan[k + 1].y), c);
    dl->Flags = saved;
  } else {
    PixelRect f = horizontalFill(rect, img.fillAmount());
    if (!f.empty()) fillRect(dl, f, c);
    drawPicture(dl, rect, img.picture());
  }
}

void drawAdPlaceholder(ImDrawList* dl, ImFont* font, const WidgetBox& b, float screenH, float minText) {
  bool full = b.kind == BoxKind::Interstitial || b.kind == BoxKind::Rewarded;
  fillRect(dl, b.rect, toColor(full ? Vec4(0.05f, 0.06f, 0.1f, 0.96f) : Vec4(0.93f, 0.93f, 0.9f, 1.0f)));
  dl->AddRect(ImVec2(b.rect.x0, b.rect.y0), ImVec2(b.rect.x1, b.rect.y1), toColor(Vec4(0.9f, 0.55f, 0.1f, 1.0f)),
              0.0f, 0, 2.0f);
  float px = std::max(std::min(fontPixels(kAdCaptionSize, screenH), b.rect.height() * 0.35f), minText);
  drawText(dl, font, px, b.rect, b.text, toColor(full ? Vec4(1.0f) : Vec4(0.15f, 0.15f, 0.15f, 1.0f)), 1);
}

}  // namespace

std::unique_ptr<UiImGui> UiImGui::open(RendererGl& renderer, Log& log, std::string& error) {
  std::unique_ptr<UiImGui> ui(new UiImGui());
  ui->renderer_ = &renderer;
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // no imgui.ini next to the player's files
  io.LogFilename = nullptr;
  io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
  // Latin with its accents, the dashes, quotes and ellipsis of the
  // game's texts, and the geometric shapes of the steering buttons' arrows.
  static const ImWchar kRanges[] = {0x0020, 0x00FF, 0x0100, 0x017F, 0x2010, 0x2027,
                                    0x20AC, 0x20AC, 0x25A0, 0x25FF, 0};
  if (std::ifstream(kFontPath).good()) {
    // Without ImGui's threefold horizontal oversampling the atlas is a
    // third as wide: every text is drawn scaled from the 48 px glyphs with
    // linear filtering anyway, which places them between pixels smoothly.
    ImFontConfig config;
    config.OversampleH = 1;
    config.OversampleV = 1;
    ui->font_ = io.Fonts->AddFontFromFileTTF(kFontPath, kFontAtlasPixels, &config, kRanges);
  }
  if (!ui->font_) {
    log.info(std::string("ui: font ") + kFontPath + " not found, using the built-in font");
    ImFontConfig config;
    config.SizePixels = 13.0f;
    ui->font_ = io.Fonts->AddFontDefault(&config);
  }
  if (!ImGui_ImplSDL2_InitForOpenGL(renderer.window(), renderer.glContext())) {
    error = "ui: the ImGui SDL2 backend did not start";
    return nullptr;
  }
  ui->platformReady_ = true;
  ui->gl_ = std::make_unique<UiRendererGl>();
  if (!ui->gl_->open(renderer.api(), error)) return nullptr;
  return ui;
}

UiImGui::~UiImGui() {
  gl_.reset();
  if (platformReady_) ImGui_ImplSDL2_Shutdown();
  if (ImGui::GetCurrentContext()) ImGui::DestroyContext();
}

void UiImGui::processEvent(const SDL_Event& event) { ImGui_ImplSDL2_ProcessEvent(&event); }

Component* UiImGui::draw(const std::vector<Component*>& live, bool interact) {
  beginFrame(interact);
  ImGuiIO& io = ImGui::GetIO();
  float w = io.DisplaySize.x, h = io.DisplaySize.y;
  std::vector<WidgetBox> boxes = layoutWidgets(live, w, h, adScreen ? adScreen() : AdScreenView{}, metrics_);

  ImGui::SetNextWindowPos(ImVec2(0, 0));
  ImGui::SetNextWindowSize(ImVec2(w, h));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
  ImGui::Begin("##scene-ui", nullptr,
               ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoMove |
                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus |
                   ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav |
                   ImGuiWindowFlags_NoScrollWithMouse);

  Presses presses;
  presses.states.assign(boxes.size(), BoxState::Idle);
  touchPass(boxes, presses);
  pointerPass(boxes, presses);
  ImDrawList* dl = ImGui::GetWindowDrawList();
  drawWidgets(dl, boxes, presses.states, w, h);
  padAndKeys(boxes, presses);
  drawFocusRing(dl, boxes, h);
  drawHelp(dl, boxes, w, h);
  drawNotice(dl, w, h);

  ImGui::End();
  ImGui::PopStyleVar(2);
  ImGui::Render();
  gl_->render(*ImGui::GetDrawData());

  lastBoxes_ = std::move(boxes);
  Component* clicked = interact ? runClicks(presses) : nullptr;
  // Every pass rewrites the held axes, after the click so that controls the
  // click hid (the transform button hides the whole HUD) add nothing to the
  // next frame's updates.
  if (input) writeHeldAxes(live, *input);
  return clicked;
}

std::vector<Vec4> UiImGui::opaqueRects(const std::vector<Component*>& live) const {
  // The sizes of the last frame: the window has not changed since, or the
  // draw lays out at the new size and only this frame's scene shades more.
  const ImGuiIO& io = ImGui::GetIO();
  const float w = io.DisplaySize.x, h = io.DisplaySize.y;
  std::vector<Vec4> rects;
  if (w <= 0.0f || h <= 0.0f) return rects;
  const ImVec2 scale = io.DisplayFramebufferScale;
  // A screen faded fully black hides all of the scene: what draws above
  // the fade draws over black. Transformations and level loads hold it.
  if (fade_ >= 1.0f) {
    rects.emplace_back(0.0f, 0.0f, w * scale.x, h * scale.y);
    return rects;
  }
  for (const WidgetBox& b : layoutWidgets(live, w, h, adScreen ? adScreen() : AdScreenView{}, metrics_)) {
    const float alpha = b.kind == BoxKind::Panel    ? b.widget->color.a
                        : b.kind == BoxKind::Button ? buttonColor(b, BoxState::Idle).a
                                                    : 0.0f;
    if (alpha >= 1.0f)
      rects.emplace_back(b.rect.x0 * scale.x, b.rect.y0 * scale.y, b.rect.x1 * scale.x, b.rect.y1 * scale.y);
  }
  return rects;
}

void UiImGui::beginFrame(bool interact) {
  ImGui_ImplSDL2_NewFrame();
  // The pointer comes from our own event tracking (or a test), not from
  // polling the OS, so what ImGui sees is exactly what the events said.
  ImGuiIO& io = ImGui::GetIO();
  io.MousePos = pointer_.inside ? ImVec2(pointer_.x, pointer_.y) : ImVec2(-FLT_MAX, -FLT_MAX);
  for (int b = 0; b < 3; ++b) io.MouseDown[b] = interact && (pointer_.down[b] || pointer_.pressed[b]);
  io.MouseWheel = 0.0f;
  ImGui::NewFrame();
}

// Touch pass: ImGui has one mouse, so fingers are tracked here. A finger
// takes the topmost box under its touch-down, as the mouse's press does.
void UiImGui::touchPass(const std::vector<WidgetBox>& boxes, Presses& presses) {
  auto boxOf = [&](const Capture& c) -> int {
    for (size_t i = 0; i < boxes.size(); ++i)
      if (boxes[i].widget == c.widget && boxes[i].kind == c.kind) return static_cast<int>(i);
    return -1;
  };
  if (!touches_.empty()) touchMode_ = true;
  for (const Touch& t : touches_) {
    if (t.pressed) {
      int i = topmostAt(boxes, t.x, t.y);
      if (i >= 0) captures_[t.id] = Capture{boxes[i].widget, boxes[i].kind};
    }
    auto it = captures_.find(t.id);
    if (it == captures_.end()) continue;
    int i = boxOf(it->second);
    if (i < 0) {  // its widget left the screen
      captures_.erase(it);
      continue;
    }
    const WidgetBox& b = boxes[i];
    if (t.down) {
      ImVec2 c = centreOf(b.rect);
      float r = std::max(radiusOf(b.rect), 1.0f);
      if (b.widget) presses.touchHeld[b.widget] = Vec2((t.x - c.x) / r, (t.y - c.y) / r);
      presses.states[i] = BoxState::Held;
    } else {
      // Lifted: a button is pressed when the finger lets go over it, still on top.
      if (b.rect.contains(t.x, t.y) && topmostAt(boxes, t.x, t.y) == i) {
        if (b.kind == BoxKind::Button) presses.touchClicks.push_back(static_cast<Button*>(b.widget));
        if (b.kind == BoxKind::Interstitial) presses.interstitialClosed = true;
      }
      captures_.erase(it);
    }
  }
  // Fingers gone without a lift (focus lost) let go of what they held.
  for (auto it = captures_.begin(); it != captures_.end();) {
    bool listed = std::any_of(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.id == it->first; });
    it = listed ? std::next(it) : captures_.erase(it);
  }
}

// Pointer pass, topmost first: ImGui gives the hover to the first item
// submitted under the pointer, so a panel on top shields what lies below.
void UiImGui::pointerPass(const std::vector<WidgetBox>& boxes, Presses& presses) {
  ImGuiIO& io = ImGui::GetIO();
  for (int i = static_cast<int>(boxes.size()) - 1; i >= 0; --i) {
    const WidgetBox& b = boxes[i];
    if (!b.catchesPointer) continue;
    ImGui::PushID(b.widget ? static_cast<const void*>(b.widget) : reinterpret_cast<const void*>(static_cast<intptr_t>(b.kind) + 1));
    ImGui::SetCursorScreenPos(ImVec2(b.rect.x0, b.rect.y0));
    bool pressed = ImGui::InvisibleButton("hit", ImVec2(b.rect.width(), b.rect.height()));
    if (ImGui::IsItemActive())
      presses.states[i] = BoxState::Held;
    else if (ImGui::IsItemHovered() && presses.states[i] != BoxState::Held)
      presses.states[i] = BoxState::Hovered;
    if (pressed && b.kind == BoxKind::Button && !presses.clicked) presses.clicked = b.widget;
    auto touch = b.widget ? presses.touchHeld.find(b.widget) : presses.touchHeld.end();
    // The driving controls hold while ImGui keeps them active: from a press
    // on them until the pointer lets go, even when it slides off (a wheel
    // is turned round its rim).
    bool active = presses.states[i] == BoxState::Held;
    Vec2 offset(0.0f);
    if (touch != presses.touchHeld.end()) {
      offset = touch->second;
    } else if (active) {
      ImVec2 c = centreOf(b.rect);
      float r = std::max(radiusOf(b.rect), 1.0f);
      offset = Vec2((io.MousePos.x - c.x) / r, (io.MousePos.y - c.y) / r);
    }
    holdDrivingControl(b, active, offset, io.DeltaTime);
    if (pressed && b.kind == BoxKind::Interstitial) presses.interstitialClosed = true;
    ImGui::PopID();
  }
}

void UiImGui::holdDrivingControl(const WidgetBox& b, bool active, Vec2 offset, float dt) {
  if (b.kind == BoxKind::HoldButton) {
    static_cast<HoldButton*>(b.widget)->setHeld(active);
  } else if (b.kind == BoxKind::SteeringWheel) {
    auto* wheel = static_cast<SteeringWheel*>(b.widget);
    if (active)
      wheel->hold(offset);
    else
      wheel->release();
    wheel->advance(dt, input ? input->axis("Horizontal") : 0.0f);
  } else if (b.kind == BoxKind::Joystick) {
    auto* stick = static_cast<Joystick*>(b.widget);
    if (active)
      stick->hold(offset);
    else
      stick->release();
  }
}

// Drawing pass, bottom first. The flat fills of panels and buttons are
// drawn only where no opaque one drawn later covers them (UiOverdraw.h).
void UiImGui::drawWidgets(ImDrawList* dl, const std::vector<WidgetBox>& boxes, const std::vector<BoxState>& states,
                          float w, float h) {
  bool fadeDrawn = false;
  // Under a partial fade the widgets below its layer are darkened as the
  // scene is: blending is linear in the colours, so each pixel comes out as
  // under a black layer of that alpha.
  const float folded = sceneFade();
  const int firstVertex = dl->VtxBuffer.Size;
  if (folded > 0.0f) UiRendererGl::markFade(dl, 1.0f - folded);
  auto drawFade = [&] {
    if (fadeDrawn) return;
    fadeDrawn = true;
    if (folded > 0.0f) {
      darkenVertices(dl, firstVertex, 1.0f - folded);
      UiRendererGl::markFade(dl, 1.0f);
    } else if (fade_ > 0.0f) {
      fillRect(dl, PixelRect{0.0f, 0.0f, w, h}, toColor(Vec4(0.0f, 0.0f, 0.0f, std::min(fade_, 1.0f))));
    }
  };
  OpaqueCovers covers = opaqueCovers(boxes, states);
  fillArea_ = 0.0f;
  for (size_t i = 0; i < boxes.size(); ++i) {
    const WidgetBox& b = boxes[i];
    if (!b.widget || b.widget->layer >= kAboveFadeLayer) drawFade();
    drawBox(dl, boxes, i, states[i], covers, h);
  }
  drawFade();
}

UiImGui::OpaqueCovers UiImGui::opaqueCovers(const std::vector<WidgetBox>& boxes, const std::vector<BoxState>& states) {
  OpaqueCovers out;
  out.from.assign(boxes.size() + 1, 0);
  for (size_t k = boxes.size(); k-- > 0;) {
    const WidgetBox& b = boxes[k];
    out.from[k + 1] = static_cast<int>(out.above.size());
    float alpha = b.kind == BoxKind::Panel ? b.widget->color.a : b.kind == BoxKind::Button ? buttonColor(b, states[k]).a : 0.0f;
    if (alpha >= 1.0f) out.above.push_back(b.rect);
  }
  out.from[0] = static_cast<int>(out.above.size());
  return out;
}

Vec4 UiImGui::buttonColor(const WidgetBox& box, BoxState state) {
  auto* button = static_cast<Button*>(box.widget);
  Vec4 c = button->color;
  if (!button->interactable())
    c = Vec4(Vec3(c) * 0.55f, c.a * 0.6f);
  else if (state == BoxState::Held)
    c = shade(c, 0.8f);
  else if (state == BoxState::Hovered)
    c = shade(c, 1.1f);
  return c;
}

// The opaque rects drawn after box i: the first covers.from[i + 1] of the
// list built from the top down.
void UiImGui::fillVisible(ImDrawList* dl, const std::vector<WidgetBox>& boxes, size_t i, const OpaqueCovers& covers,
                          ImU32 color) {
  if (!trimOverdraw) {
    fillRect(dl, boxes[i].rect, color);
    fillArea_ += boxes[i].rect.width() * boxes[i].rect.height();
    return;
  }
  std::vector<PixelRect> above(covers.above.begin(), covers.above.begin() + covers.from[i + 1]);
  for (const PixelRect& piece : uncoveredParts(boxes[i].rect, above)) {
    fillRect(dl, piece, color);
    fillArea_ += piece.width() * piece.height();
  }
}

void UiImGui::drawBox(ImDrawList* dl, const std::vector<WidgetBox>& boxes, size_t i, BoxState state,
                      const OpaqueCovers& covers, float h) {
  const WidgetBox& b = boxes[i];
  switch (b.kind) {
    case BoxKind::Panel:
      fillVisible(dl, boxes, i, covers, toColor(b.widget->color));
      break;
    case BoxKind::Text: {
      auto* t = static_cast<Text*>(b.widget);
      const std::string& shown = touchMode_ && !t->touchText.empty() ? t->touchText : t->text();
      drawText(dl, font_, b.textPixels, b.rect, shown, toColor(t->color), t->align,
               outlineFromAtlas ? Outline::FromAtlas : Outline::Copies);
      break;
    }
    case BoxKind::Image:
      drawImage(dl, b.rect, *static_cast<Image*>(b.widget));
      break;
    case BoxKind::Button: {
      auto* button = static_cast<Button*>(b.widget);
      Vec4 c = buttonColor(b, state);
      fillVisible(dl, boxes, i, covers, toColor(c));
      if (!button->label.empty()) {
        float px = b.textPixels;
        Vec4 ink = (c.r + c.g + c.b) / 3.0f > 0.55f ? Vec4(0.1f, 0.1f, 0.12f, 1.0f) : Vec4(1.0f);
        drawText(dl, font_, px, b.rect, button->label, toColor(ink), 1);
      }
      break;
    }
    case BoxKind::HoldButton:
      drawHoldButton(dl, font_, h, metrics_.minText, b.rect, *static_cast<HoldButton*>(b.widget));
      break;
    case BoxKind::SteeringWheel:
      drawWheel(dl, b.rect, *static_cast<SteeringWheel*>(b.widget));
      break;
    case BoxKind::Joystick:
      drawJoystick(dl, b.rect, *static_cast<Joystick*>(b.widget));
      break;
    case BoxKind::TiltMeter:
      drawTiltMeter(dl, b.rect, *static_cast<TiltSteering*>(b.widget));
      break;
    case BoxKind::NativeAd:
    case BoxKind::Banner:
    case BoxKind::Interstitial:
    case BoxKind::Rewarded:
      drawAdPlaceholder(dl, font_, b, h, metrics_.minText);
      break;
  }
}

// Pad and keys: the focus ring, then the shortcuts of what is on screen.
void UiImGui::padAndKeys(const std::vector<WidgetBox>& boxes, Presses& presses) {
  bool interstitialUp = std::any_of(boxes.begin(), boxes.end(), [](const WidgetBox& b) { return b.kind == BoxKind::Interstitial; });
  if (input && interstitialUp) {
    // The ad covers everything: the pad's A or B (or Return) closes it, as
    // a tap on it does, and presses nothing under it.
    if (input->padPressed(PadButton::A) || input->padPressed(PadButton::B) || input->keyPressed(Key::Return))
      presses.interstitialClosed = true;
  } else if (input) {
    for (int k = 0; k < kKeyCount && touchMode_; ++k)
      if (input->keyPressed(static_cast<Key>(k))) touchMode_ = false;
    for (int k = 0; k < kPadButtonCount && touchMode_; ++k)
      if (input->padPressed(static_cast<PadButton>(k))) touchMode_ = false;
    presses.focusClick = focus_.update(boxes, *input);
    presses.shortcutClicks = shortcutPresses(boxes, *input, focus_.tookPadA());
    if (input->keyPressed(Key::H) || input->padPressed(PadButton::LeftShoulder)) helpShown_ = !helpShown_;
  }
}

void UiImGui::drawFocusRing(ImDrawList* dl, const std::vector<WidgetBox>& boxes, float h) {
  int focusedBox = tappableButton(boxes, focus_.focused());
  if (focusedBox >= 0) {
    const PixelRect& r = boxes[focusedBox].rect;
    float pad = std::max(3.0f, h / 180.0f);
    dl->AddRect(ImVec2(r.x0 - pad, r.y0 - pad), ImVec2(r.x1 + pad, r.y1 + pad), toColor(Vec4(1.0f, 0.85f, 0.1f, 1.0f)),
                pad, 0, pad);
  }
}

void UiImGui::drawHelp(ImDrawList* dl, const std::vector<WidgetBox>& boxes, float w, float h) {
  const bool modalUp = std::any_of(boxes.begin(), boxes.end(), [](const WidgetBox& b) {
    return b.kind == BoxKind::Panel && b.widget && b.widget->layer >= kModalLayer;
  });
  if (helpShown_ && !modalUp) {
    std::vector<std::string> lines = helpLines(boxes, touchMode_);
    float px = textPixels(20.0f, h, metrics_);
    PixelRect r{w * 0.2f, h * 0.12f, w * 0.8f, h * 0.12f + px * (static_cast<float>(lines.size()) + 1.0f)};
    dl->AddRectFilled(ImVec2(r.x0, r.y0), ImVec2(r.x1, r.y1), toColor(Vec4(0.03f, 0.05f, 0.1f, 0.88f)), px * 0.4f);
    for (size_t k = 0; k < lines.size(); ++k) {
      PixelRect line{r.x0 + px, r.y0 + px * (0.5f + static_cast<float>(k)), r.x1 - px,
                     r.y0 + px * (1.5f + static_cast<float>(k))};
      drawText(dl, font_, px, line, lines[k], toColor(k == 0 ? Vec4(1.0f, 0.85f, 0.1f, 1.0f) : Vec4(1.0f)), 0);
    }
  }
}

void UiImGui::drawNotice(ImDrawList* dl, float w, float h) {
  if (std::string line = notice ? notice() : std::string(); !line.empty()) {
    float px = fontPixels(18.0f, h);
    PixelRect band{0.0f, 0.0f, w, px * 1.8f};
    dl->AddRectFilled(ImVec2(band.x0, band.y0), ImVec2(band.x1, band.y1), toColor(Vec4(0.55f, 0.05f, 0.05f, 0.92f)));
    drawText(dl, font_, px, band, line, toColor(Vec4(1.0f)), 1);
  }
}

Component* UiImGui::runClicks(const Presses& presses) {
  if (presses.interstitialClosed && dismissInterstitial) dismissInterstitial();
  // After drawing: the click may hide panels, load a scene or quit. A
  // press hides what a later one would press: click() runs only buttons
  // still live.
  Component* clicked = presses.clicked;
  if (clicked && !static_cast<Button*>(clicked)->click()) clicked = nullptr;
  std::vector<Button*> more = presses.touchClicks;
  if (presses.focusClick) more.push_back(presses.focusClick);
  more.insert(more.end(), presses.shortcutClicks.begin(), presses.shortcutClicks.end());
  for (Button* b : more)
    if (b->click() && !clicked) clicked = b;
  if (clicked && static_cast<Button*>(clicked)->togglesHelp) helpShown_ = !helpShown_;
  return clicked;
}

}  // namespace snow
