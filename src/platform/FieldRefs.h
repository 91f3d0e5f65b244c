// Scene-set references and the objects that go. A field that names another
// object or component is set once, when the scene loads; the object it names
// may be destroyed while the holder lives on. Before the engine frees
// destroyed objects it calls forget() on the reference fields of every
// component that stays, so such a field reads null from then on and never
// points into freed memory. Arrays keep their length (behaviours index them
// by level number): only the element that named a gone object becomes null.
#pragma once

#include <type_traits>
#include <unordered_set>
#include <vector>

#include "platform/Component.h"

namespace snow {

class SceneObject;

// The objects about to be freed (whole subtrees).
using GoneObjects = std::unordered_set<const SceneObject*>;

template <class M, class Enable = void>
struct FieldRefs {
  static constexpr bool kHolds = false;
  static void forget(M&, const GoneObjects&) {}
};

template <>
struct FieldRefs<SceneObject*> {
  static constexpr bool kHolds = true;
  static void forget(SceneObject*& p, const GoneObjects& gone) {
    if (p && gone.count(p)) p = nullptr;
  }
};

template <class T>
struct FieldRefs<T*, std::enable_if_t<std::is_base_of_v<Component, T>>> {
  static constexpr bool kHolds = true;
  static void forget(T*& p, const GoneObjects& gone) {
    if (p && gone.count(&static_cast<const Component*>(p)->object())) p = nullptr;
  }
};

template <class E>
struct FieldRefs<std::vector<E>> {
  static constexpr bool kHolds = FieldRefs<E>::kHolds;
  static void forget(std::vector<E>& v, const GoneObjects& gone) {
    for (E& e : v) FieldRefs<E>::forget(e, gone);
  }
};

}  // namespace snow
