// The type registry: every component type declares its fields (name ->
// member, typed) and its named operations in a static describe(). The scene
// loader, the button bindings and the delayed calls all go through it.
//
//   static void describe(TypeBuilder<Timer>& t) {
//     t.field("timeLeft", &Timer::timeLeft).field("text", &Timer::text);
//     t.op("startTimer", &Timer::startTimer);
//   }
//
// Field types are read from JSON by FieldCodec<M> (platform/FieldCodec.h);
// a new field type adds a specialisation there.
#pragma once

#include <functional>
#include <map>
#include <sstream>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Component.h"
#include "platform/FieldCodec.h"
#include "platform/FieldRefs.h"

namespace snow {

class Component;

// Argument of an operation bound to a button or called by name.
using OpArg = std::variant<std::monostate, bool, int, float, std::string>;

enum class ArgKind { None, Bool, Int, Float, String };
std::string_view argKindName(ArgKind kind);

// A number as a message shows it: 30, 2.5, 1e+20.
template <class N>
std::string numberText(N n) {
  std::ostringstream out;
  out << +n;
  return out.str();
}

struct FieldInfo {
  std::string name;
  // Reads a JSON value into the field; returns an error text, empty if fine.
  std::function<std::string(Component&, const nlohmann::json&, ResolveContext&)> assign;
  // Set for fields that name objects or components (see FieldRefs.h): the
  // engine calls it before it frees destroyed objects.
  std::function<void(Component&, const GoneObjects&)> forget;
};

struct OpInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  std::function<void(Component&, const OpArg&)> call;
};

struct TypeInfo {
  std::string name;
  std::function<std::unique_ptr<Component>()> create;
  std::vector<FieldInfo> fields;
  std::vector<OpInfo> ops;
  // Whether the type overrides the per-frame hooks; the engine only walks
  // the components that do.
  bool hasUpdate = true;
  bool hasLateUpdate = true;
  // Whether any field names objects or components.
  bool holdsRefs = false;
  // Scene rules beyond field types; returns an error text, empty if fine.
  std::vector<std::function<std::string(const Component&)>> checks;

  const FieldInfo* findField(std::string_view n) const;
  const OpInfo* findOp(std::string_view n) const;
};

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  // `member` may belong to a base class of T (widgets share their layout).
  template <class M, class C>
  TypeBuilder& field(std::string name, M C::*member) {
    static_assert(std::is_base_of_v<C, T>, "field of another class");
    info_.fields.push_back(FieldInfo{
        std::move(name),
        [member](Component& c, const nlohmann::json& v, ResolveContext& ctx) {
          return FieldCodec<M>::read(v, ctx, static_cast<T&>(c).*member);
        },
        nullptr});
    if constexpr (FieldRefs<M>::kHolds) {
      info_.fields.back().forget = [member](Component& c, const GoneObjects& gone) {
        FieldRefs<M>::forget(static_cast<T&>(c).*member, gone);
      };
      info_.holdsRefs = true;
    }
    return *this;
  }

  // A number field with the range a scene may give it (both ends included).
  // Every number that drives a loop, a count or an allocation has one, so a
  // hostile value stops the load with a message instead of hanging a frame:
  //   field rate: 1e+20 is out of range (0 to 1000)
  template <class M, class C>
  TypeBuilder& field(std::string name, M C::*member, std::type_identity_t<M> lo, std::type_identity_t<M> hi) {
    static_assert(std::is_base_of_v<C, T>, "field of another class");
    static_assert(std::is_arithmetic_v<M>, "a range needs a number field");
    info_.fields.push_back(FieldInfo{
        std::move(name),
        [member, lo, hi](Component& c, const nlohmann::json& v, ResolveContext& ctx) {
          M value{};
          std::string err = FieldCodec<M>::read(v, ctx, value);
          if (!err.empty()) return err;
          if (!(value >= lo && value <= hi))
            return numberText(value) + " is out of range (" + numberText(lo) + " to " + numberText(hi) + ")";
          static_cast<T&>(c).*member = value;
          return std::string();
        },
        nullptr});
    return *this;
  }

  // A rule the scene loader checks once the type's fields are read (and all
  // references resolved): return an error text that says how to fix it.
  TypeBuilder& check(std::function<std::string(const T&)> rule) {
    info_.checks.push_back([rule](const Component& c) { return rule(static_cast<const T&>(c)); });
    return *this;
  }

  TypeBuilder& op(std::string name, void (T::*fn)()) {
    info_.ops.push_back(OpInfo{std::move(name), ArgKind::None,
                               [fn](Component& c, const OpArg&) { (static_cast<T&>(c).*fn)(); }});
    return *this;
  }
  TypeBuilder& op(std::string name, void (T::*fn)(bool)) {
    info_.ops.push_back(OpInfo{std::move(name), ArgKind::Bool, [fn](Component& c, const OpArg& a) {
                                 (static_cast<T&>(c).*fn)(std::get<bool>(a));
                               }});
    return *this;
  }
  TypeBuilder& op(std::string name, void (T::*fn)(int)) {
    info_.ops.push_back(OpInfo{std::move(name), ArgKind::Int, [fn](Component& c, const OpArg& a) {
                                 (static_cast<T&>(c).*fn)(std::get<int>(a));
                               }});
    return *this;
  }
  TypeBuilder& op(std::string name, void (T::*fn)(float)) {
    info_.ops.push_back(OpInfo{std::move(name), ArgKind::Float, [fn](Component& c, const OpArg& a) {
                                 (static_cast<T&>(c).*fn)(std::get<float>(a));
                               }});
    return *this;
  }
  TypeBuilder& op(std::string name, void (T::*fn)(std::string)) {
    info_.ops.push_back(OpInfo{std::move(name), ArgKind::String,
                               [fn](Component& c, const OpArg& a) {
                                 (static_cast<T&>(c).*fn)(std::get<std::string>(a));
                               }});
    return *this;
  }
  TypeBuilder& op(std::string name, void (T::*fn)(const std::string&)) {
    info_.ops.push_back(OpInfo{std::move(name), ArgKind::String,
                               [fn](Component& c, const OpArg& a) {
                                 (static_cast<T&>(c).*fn)(std::get<std::string>(a));
                               }});
    return *this;
  }

 private:
  TypeInfo& info_;
};

class TypeRegistry {
 public:
  // Registers T under `name` with the fields and operations of T::describe.
  template <class T>
  void add(std::string name) {
    auto info = std::make_unique<TypeInfo>();
    info->name = std::move(name);
    info->create = [] { return std::unique_ptr<Component>(new T()); };
    setHooks<T>(*info);
    TypeBuilder<T> builder(*info);
    T::describe(builder);
    insert(std::move(info), typeid(T));
  }

  const TypeInfo* find(std::string_view name) const;
  // The registered type of a C++ class, for components made in code.
  const TypeInfo* findByType(std::type_index type) const;
  std::vector<std::string> names() const;
  // Instantiates a registered type, attached to nothing yet.
  std::unique_ptr<Component> create(const TypeInfo& info) const;

 private:
  // A hook that T inherits from Component unchanged has the base's member
  // pointer type; one that T (or a base between) declares has another.
  template <class T>
  static void setHooks(TypeInfo& info) {
    info.hasUpdate = !std::is_same_v<decltype(&T::update), void (Component::*)()>;
    info.hasLateUpdate = !std::is_same_v<decltype(&T::lateUpdate), void (Component::*)()>;
  }
  void insert(std::unique_ptr<TypeInfo> info, std::type_index type);
  std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> types_;
  std::unordered_map<std::type_index, const TypeInfo*> byType_;
};

}  // namespace snow
