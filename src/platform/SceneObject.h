// A scene object: name, one tag, an active flag, a parent with children, a
// transform and a list of components. Objects are owned by their parent (or,
// at the top, by the world); components are owned by their object.
//
// Activation changes are reported to the world, which runs the lifecycle
// hooks of the components whose liveness changed. Destroy is deferred to the
// end of the frame.
//
// The world transform (matrix, rotation, scale) is computed on first use and
// kept until the object, an ancestor or the parent link changes: every
// transform setter marks the object and its whole subtree stale, which stops
// at a subtree that is stale already (a stale object's descendants are
// always stale). transformVersion() goes up each time a kept transform goes
// stale, so the physics layer and the renderer tell a moved object from one
// that stood still with one comparison.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"

namespace snow {

class Component;
class World;

class SceneObject {
 public:
  SceneObject(World& world, std::string name);
  ~SceneObject();
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  const std::string& name() const { return name_; }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  bool compareTag(std::string_view tag) const { return tag_ == tag; }

  // Own flag, and the effective state (this and every ancestor active).
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void setActive(bool active);

  // Hierarchy. setParent keeps the world placement when worldPositionStays.
  SceneObject* parent() const { return parent_; }
  void setParent(SceneObject* newParent, bool worldPositionStays = true);
  size_t childCount() const { return children_.size(); }
  SceneObject* child(size_t index) const;
  // Path from the top of the scene, "/Root/Child".
  std::string path() const;
  // Child by name, or by a relative path "a/b".
  SceneObject* findChild(std::string_view relativePath) const;

  // Transform. Rotation is a unit quaternion; Euler read-back in [0, 360).
  Vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(Vec3 p) {
    localPosition_ = p;
    markMoved();
  }
  Quat localRotation() const { return localRotation_; }
  void setLocalRotation(Quat q) {
    localRotation_ = glm::normalize(q);
    markMoved();
  }
  Vec3 localScale() const { return localScale_; }
  void setLocalScale(Vec3 s) {
    localScale_ = s;
    markMoved();
  }
  Vec3 localEulerAngles() const { return math::eulerAngles(localRotation_); }
  void setLocalEulerAngles(Vec3 degrees) {
    localRotation_ = math::euler(degrees);
    markMoved();
  }

  Vec3 position() const { return Vec3(worldTransform().matrix[3]); }
  void setPosition(Vec3 worldPosition);
  Quat rotation() const { return worldTransform().rotation; }
  void setRotation(Quat worldRotation);
  Vec3 eulerAngles() const { return math::eulerAngles(rotation()); }
  void setEulerAngles(Vec3 degrees) { setRotation(math::euler(degrees)); }
  Vec3 lossyScale() const { return worldTransform().scale; }

  Vec3 forward() const { return rotation() * math::kForward; }
  Vec3 up() const { return rotation() * math::kUp; }
  Vec3 right() const { return rotation() * math::kRight; }

  // Local-to-world for points; used by renderers and physics.
  const glm::mat4& localToWorld() const { return worldTransform().matrix; }
  // Goes up whenever the world transform may have changed since it was last
  // read: this object, an ancestor or the parent link moved.
  uint64_t transformVersion() const { return transformVersion_; }
  Vec3 transformPoint(Vec3 local) const;
  Vec3 inverseTransformPoint(Vec3 world) const;

  void translate(Vec3 worldDelta) { setPosition(position() + worldDelta); }
  // Turns about an axis in the object's own frame.
  void rotateLocal(Vec3 axis, float degrees);
  // Rotates position and orientation about a world point and axis.
  void rotateAround(Vec3 point, Vec3 axis, float degrees);
  // Turns the forward axis toward a world point.
  void lookAt(Vec3 worldPoint, Vec3 up = math::kUp);

  // Components.
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  template <class T, class... Args>
  T* addComponent(Args&&... args);
  Component* addComponent(std::unique_ptr<Component> component);
  template <class T>
  T* getComponent() const;
  // The component on this object or its nearest ancestor that has one.
  template <class T>
  T* getComponentInParent() const;
  template <class T>
  void getComponentsInChildren(std::vector<T*>& out, bool includeInactive) const;
  Component* findComponent(std::string_view typeName) const;

  World& world() const { return world_; }
  bool isDestroyed() const { return destroyed_; }

  // Engine side: ownership of children.
  std::unique_ptr<SceneObject> releaseChild(SceneObject* child);
  void adoptChild(std::unique_ptr<SceneObject> child);
  const std::vector<std::unique_ptr<SceneObject>>& children() const { return children_; }
  void markDestroyed() { destroyed_ = true; }
  void setParentPointer(SceneObject* p) {
    parent_ = p;
    markMoved();
  }
  // Expires when the object is freed; ObjectRef holds it to tell a live
  // reference from a dangling one.
  std::weak_ptr<const int> lifeToken() const { return life_; }

 private:
  struct WorldTransform {
    glm::mat4 matrix{1.0f};
    Quat rotation = math::identity();
    Vec3 scale{1.0f};
  };
  // The kept world transform, recomputed from the parent's when stale.
  const WorldTransform& worldTransform() const {
    if (worldStale_) refreshWorld();
    return worldCache_;
  }
  void refreshWorld() const;
  // Marks this object's and its subtree's kept transforms stale.
  void markMoved() {
    if (!worldStale_) markSubtreeMoved();
  }
  void markSubtreeMoved();

  World& world_;
  std::string name_;
  std::string tag_ = "Untagged";
  bool activeSelf_ = true;
  bool destroyed_ = false;
  std::shared_ptr<const int> life_ = std::make_shared<const int>(0);
  SceneObject* parent_ = nullptr;
  std::vector<std::unique_ptr<SceneObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Vec3 localPosition_{0.0f};
  Quat localRotation_ = math::identity();
  Vec3 localScale_{1.0f};
  mutable WorldTransform worldCache_;
  mutable glm::mat4 worldInverse_{1.0f};
  mutable bool worldStale_ = true;
  mutable bool inverseStale_ = true;
  uint64_t transformVersion_ = 0;
};

}  // namespace snow

#include "platform/Component.h"

namespace snow {

template <class T, class... Args>
T* SceneObject::addComponent(Args&&... args) {
  auto c = std::make_unique<T>(std::forward<Args>(args)...);
  T* raw = c.get();
  addComponent(std::move(c));
  return raw;
}

template <class T>
T* SceneObject::getComponent() const {
  for (const auto& c : components_) {
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  }
  return nullptr;
}

template <class T>
T* SceneObject::getComponentInParent() const {
  for (const SceneObject* o = this; o; o = o->parent()) {
    if (T* t = o->getComponent<T>()) return t;
  }
  return nullptr;
}

template <class T>
void SceneObject::getComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy()) return;
  for (const auto& c : components_) {
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
  for (const auto& ch : children_) ch->getComponentsInChildren(out, includeInactive);
}

}  // namespace snow
