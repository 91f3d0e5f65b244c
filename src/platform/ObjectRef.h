// A reference to a scene object that knows when its object is gone. Fields
// that name an object which may be destroyed while the holder lives (a
// camera's target, a followed object) use it instead of a raw pointer: get()
// is null once the object is destroyed or freed, never dangling.
//
// Read from scene JSON like any object reference: the object's path, or null.
#pragma once

#include <memory>
#include <string>

#include "platform/FieldCodec.h"
#include "platform/SceneObject.h"

namespace snow {

class ObjectRef {
 public:
  ObjectRef() = default;
  ObjectRef(SceneObject* object)  // NOLINT: implicit, reads like a pointer
      : object_(object), life_(object ? object->lifeToken() : std::weak_ptr<const int>()) {}

  // The object, or null when unset, destroyed (even before it is freed at
  // the end of the frame) or freed.
  SceneObject* get() const {
    if (!object_ || life_.expired() || object_->isDestroyed()) return nullptr;
    return object_;
  }
  explicit operator bool() const { return get() != nullptr; }
  SceneObject* operator->() const { return get(); }
  bool operator==(const SceneObject* other) const { return get() == other; }

 private:
  SceneObject* object_ = nullptr;
  std::weak_ptr<const int> life_;
};

template <>
struct FieldCodec<ObjectRef> {
  static std::string read(const nlohmann::json& v, ResolveContext& ctx, ObjectRef& out) {
    SceneObject* o = nullptr;
    std::string err = FieldCodec<SceneObject*>::read(v, ctx, o);
    if (err.empty()) out = ObjectRef(o);
    return err;
  }
};

}  // namespace snow
