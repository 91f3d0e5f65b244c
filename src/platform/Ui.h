// User-interface widgets. They are plain scene objects' components: a panel
// or label is drawn while its object is active in the hierarchy. Layout is a
// rectangle in screen fractions (x, y from the top left, width, height); the
// ImGui backend in ui/ draws them and turns clicks into Button::click().
#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/TypeRegistry.h"

namespace snow {

// Base of everything drawn on the screen.
class Widget : public Component {
 public:
  Vec4 rect{0.0f, 0.0f, 0.0f, 0.0f};  // x, y, w, h in screen fractions
  Vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
  int layer = 0;  // higher draws later (on top)
};

class Panel : public Widget {
 public:
  static void describe(TypeBuilder<Panel>& t);
};

class Text : public Widget {
 public:
  static void describe(TypeBuilder<Text>& t);
  const std::string& text() const { return text_; }
  void setText(std::string s) { text_ = std::move(s); }
  std::string text_;
  float fontSize = 24.0f;  // pixels at 720 lines
  int align = 1;           // 0 left, 1 centre, 2 right
};

class Image : public Widget {
 public:
  static void describe(TypeBuilder<Image>& t);
  const std::string& picture() const { return picture_; }
  void setPicture(std::string p) { picture_ = std::move(p); }
  float fillAmount() const { return fillAmount_; }
  void setFillAmount(float f) { fillAmount_ = f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f); }
  std::string picture_;  // name of a picture the UI backend knows
  float fillAmount_ = 1.0f;
  bool radial = false;  // fill as a radial sweep instead of left to right
};

// One bound operation of a button: target component, operation, argument.
struct ButtonBinding {
  Component* target = nullptr;
  const OpInfo* op = nullptr;
  OpArg arg;
};

class Button : public Widget {
 public:
  static void describe(TypeBuilder<Button>& t);
  bool interactable() const { return interactable_; }
  void setInteractable(bool b) { interactable_ = b; }
  // A press: runs every binding in order, if the button is interactable and
  // live. Returns whether it ran.
  bool click();
  // The same press as an operation, for bindings and tests.
  void press() { click(); }
  std::string label;
  bool interactable_ = true;
  std::vector<ButtonBinding> onClick;
};

template <>
struct FieldCodec<ButtonBinding> {
  static std::string read(const nlohmann::json& v, ResolveContext& ctx, ButtonBinding& out);
};

}  // namespace snow
