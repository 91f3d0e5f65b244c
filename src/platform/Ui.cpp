#include "platform/Ui.h"

#include "platform/SceneObject.h"

namespace snow {

namespace {
template <class T>
void describeWidget(TypeBuilder<T>& t) {
  t.field("rect", &T::rect).field("color", &T::color).field("layer", &T::layer);
}
}  // namespace

void Panel::describe(TypeBuilder<Panel>& t) { describeWidget(t); }

void Text::describe(TypeBuilder<Text>& t) {
  describeWidget(t);
  t.field("text", &Text::text_).field("fontSize", &Text::fontSize).field("align", &Text::align);
}

void Image::describe(TypeBuilder<Image>& t) {
  describeWidget(t);
  t.field("picture", &Image::picture_)
      .field("fillAmount", &Image::fillAmount_)
      .field("radial", &Image::radial);
}

void Button::describe(TypeBuilder<Button>& t) {
  describeWidget(t);
  t.field("label", &Button::label)
      .field("interactable", &Button::interactable_)
      .field("onClick", &Button::onClick);
  t.op("click", &Button::press);
}

bool Button::click() {
  if (!interactable_ || !isLive()) return false;
  // Copy: a binding may load a scene or change this button's bindings.
  auto bindings = onClick;
  for (const auto& b : bindings) {
    if (b.target && b.op) b.op->call(*b.target, b.arg);
  }
  return true;
}

std::string FieldCodec<ButtonBinding>::read(const nlohmann::json& v, ResolveContext& ctx,
                                            ButtonBinding& out) {
  if (!v.is_object()) return "expected {\"target\", \"type\", \"op\", \"arg\"}";
  if (!v.contains("target") || !v["target"].is_string()) return "binding needs a target path";
  if (!v.contains("type") || !v["type"].is_string()) return "binding needs a component type";
  if (!v.contains("op") || !v["op"].is_string()) return "binding needs an operation name";
  std::string path = v["target"].get<std::string>();
  std::string type = v["type"].get<std::string>();
  std::string op = v["op"].get<std::string>();
  SceneObject* o = ctx.objectAt(path);
  if (!o) return "no object at path " + path;
  Component* target = nullptr;
  for (Component* c : ctx.componentsOf(*o)) {
    if (c->typeName() == type) {
      target = c;
      break;
    }
  }
  if (!target) return "object " + path + " has no component " + type;
  const OpInfo* info = target->typeInfo()->findOp(op);
  if (!info) return "type " + type + " has no operation " + op;
  OpArg arg;
  const nlohmann::json* a = v.contains("arg") ? &v["arg"] : nullptr;
  switch (info->arg) {
    case ArgKind::None:
      if (a) return "operation " + op + " takes no argument";
      break;
    case ArgKind::Bool:
      if (!a || !a->is_boolean()) return "operation " + op + " needs a bool argument";
      arg = a->get<bool>();
      break;
    case ArgKind::Int:
      if (!a || !a->is_number_integer()) return "operation " + op + " needs an int argument";
      {
        int n = 0;
        std::string err = FieldCodec<int>::read(*a, ctx, n);
        if (!err.empty()) return "operation " + op + ": " + err;
        arg = n;
      }
      break;
    case ArgKind::Float:
      if (!a || !fitsFloat(*a)) return "operation " + op + " needs a float argument";
      arg = a->get<float>();
      break;
    case ArgKind::String:
      if (!a || !a->is_string()) return "operation " + op + " needs a string argument";
      arg = a->get<std::string>();
      break;
  }
  out = ButtonBinding{target, info, std::move(arg)};
  return {};
}

}  // namespace snow
