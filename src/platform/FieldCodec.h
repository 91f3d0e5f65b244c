// Reading field values from scene JSON. FieldCodec<M>::read converts a JSON
// value into a member of type M and returns an error text (empty when fine).
// References name another object by its absolute path ("/Level1/Fire");
// a component reference names the object that carries the component.
#pragma once

#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Material.h"
#include "platform/Math.h"

namespace snow {

class SceneObject;
class Component;

// What the loader offers codecs: object lookup by path and materials by name.
class ResolveContext {
 public:
  virtual ~ResolveContext() = default;
  virtual SceneObject* objectAt(const std::string& path) = 0;
  virtual MaterialRef material(const std::string& name) = 0;
  // Components on an object, for component references.
  virtual std::vector<Component*> componentsOf(SceneObject& object) = 0;
};

template <class M, class Enable = void>
struct FieldCodec;

// Finite numbers that fit a float; JSON may hold 1e300.
inline bool fitsFloat(const nlohmann::json& v) {
  if (!v.is_number()) return false;
  double d = v.get<double>();
  return d >= -3.4e38 && d <= 3.4e38;
}

template <>
struct FieldCodec<int> {
  static std::string read(const nlohmann::json& v, ResolveContext&, int& out) {
    if (!v.is_number_integer()) return "expected an integer";
    if (v.is_number_unsigned() ? v.get<uint64_t>() > 2147483647u
                               : (v.get<int64_t>() > 2147483647 || v.get<int64_t>() < -2147483647 - 1))
      return "integer out of range";
    out = v.get<int>();
    return {};
  }
};

template <>
struct FieldCodec<float> {
  static std::string read(const nlohmann::json& v, ResolveContext&, float& out) {
    if (!v.is_number()) return "expected a number";
    double d = v.get<double>();
    if (!(d >= -3.4e38 && d <= 3.4e38)) return "number out of range";
    out = static_cast<float>(d);
    return {};
  }
};

template <>
struct FieldCodec<bool> {
  static std::string read(const nlohmann::json& v, ResolveContext&, bool& out) {
    if (!v.is_boolean()) return "expected true or false";
    out = v.get<bool>();
    return {};
  }
};

template <>
struct FieldCodec<std::string> {
  static std::string read(const nlohmann::json& v, ResolveContext&, std::string& out) {
    if (!v.is_string()) return "expected a string";
    out = v.get<std::string>();
    return {};
  }
};

template <>
struct FieldCodec<Vec3> {
  static std::string read(const nlohmann::json& v, ResolveContext&, Vec3& out) {
    if (!v.is_array() || v.size() != 3) return "expected [x, y, z]";
    for (const auto& e : v)
      if (!fitsFloat(e)) return "expected [x, y, z] of numbers";
    out = Vec3(v[0].get<float>(), v[1].get<float>(), v[2].get<float>());
    return {};
  }
};

template <>
struct FieldCodec<Vec4> {
  static std::string read(const nlohmann::json& v, ResolveContext&, Vec4& out) {
    if (!v.is_array() || v.size() != 4) return "expected [r, g, b, a]";
    for (const auto& e : v)
      if (!fitsFloat(e)) return "expected [r, g, b, a] of numbers";
    out = Vec4(v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v[3].get<float>());
    return {};
  }
};

// Enums are written as their integer value (of int range, like ints).
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static std::string read(const nlohmann::json& v, ResolveContext& ctx, E& out) {
    int n = 0;
    std::string err = FieldCodec<int>::read(v, ctx, n);
    if (err.empty()) out = static_cast<E>(n);
    return err;
  }
};

template <>
struct FieldCodec<SceneObject*> {
  static std::string read(const nlohmann::json& v, ResolveContext& ctx, SceneObject*& out) {
    if (v.is_null()) {
      out = nullptr;
      return {};
    }
    if (!v.is_string()) return "expected an object path";
    out = ctx.objectAt(v.get<std::string>());
    if (!out) return "no object at path " + v.get<std::string>();
    return {};
  }
};

template <>
struct FieldCodec<MaterialRef> {
  static std::string read(const nlohmann::json& v, ResolveContext& ctx, MaterialRef& out) {
    if (!v.is_string()) return "expected a material name";
    out = ctx.material(v.get<std::string>());
    if (!out) return "no material named " + v.get<std::string>();
    return {};
  }
};

// A reference to a component: the path of the object that carries it.
template <class T>
struct FieldCodec<T*, std::enable_if_t<std::is_base_of_v<Component, T>>> {
  static std::string read(const nlohmann::json& v, ResolveContext& ctx, T*& out) {
    if (v.is_null()) {
      out = nullptr;
      return {};
    }
    if (!v.is_string()) return "expected an object path";
    SceneObject* o = ctx.objectAt(v.get<std::string>());
    if (!o) return "no object at path " + v.get<std::string>();
    for (Component* c : ctx.componentsOf(*o)) {
      if (auto* t = dynamic_cast<T*>(c)) {
        out = t;
        return {};
      }
    }
    return "object " + v.get<std::string>() + " has no component of the field's type";
  }
};

template <class E>
struct FieldCodec<std::vector<E>> {
  static std::string read(const nlohmann::json& v, ResolveContext& ctx, std::vector<E>& out) {
    if (!v.is_array()) return "expected an array";
    std::vector<E> tmp(v.size());
    for (size_t i = 0; i < v.size(); ++i) {
      E value{};
      std::string err = FieldCodec<E>::read(v[i], ctx, value);
      if (!err.empty()) return "element " + std::to_string(i) + ": " + err;
      tmp[i] = std::move(value);
    }
    out = std::move(tmp);
    return {};
  }
};

}  // namespace snow
