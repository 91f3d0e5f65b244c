/*
 * Keeps the scene tree, with each object's transform and components. Setters change only the local
 * position, rotation and scale, then mark the subtree stale; the next read of a world value
 * rebuilds it from the parent down. World-space setters therefore convert their input into the
 * parent's space first. The world is told of activation changes and of added or removed
 * components, and it carries out reparenting.
 */
#include "platform/SceneObject.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/TypeRegistry.h"
#include "platform/World.h"

namespace snow {

SceneObject::SceneObject(World& world, std::string name) : world_(world), name_(std::move(name)) {}

SceneObject::~SceneObject() {
  // Children go first, then this object's components leave the world.
  children_.clear();
  // The world is told while the components still exist: components_ is freed only after this body
  // ends.
  for (const auto& c : components_)
    if (c->slot >= 0) world_.onComponentRemoved(*c);
}

bool SceneObject::activeInHierarchy() const {
  for (const SceneObject* o = this; o; o = o->parent_)
    if (!o->activeSelf_) return false;
  return true;
}

void SceneObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  // The flag changes before the world is told, so activeInHierarchy() already gives the new state.
  // The children's own flags stay as they are.
  activeSelf_ = active;
  world_.onActivationChanged(*this);
}

SceneObject* SceneObject::child(size_t index) const {
  return index < children_.size() ? children_[index].get() : nullptr;
}

std::string SceneObject::path() const {
  if (!parent_) return "/" + name_;
  return parent_->path() + "/" + name_;
}

// Takes one name per step: "a/b" looks for "a" here, then "b" under it. Among siblings of the same
// name the first wins, and an empty path gives this object itself.
SceneObject* SceneObject::findChild(std::string_view relativePath) const {
  const SceneObject* current = this;
  while (!relativePath.empty()) {
    size_t slash = relativePath.find('/');
    std::string_view part = relativePath.substr(0, slash);
    const SceneObject* next = nullptr;
    for (const auto& c : current->children_) {
      if (c->name_ == part) {
        next = c.get();
        break;
      }
    }
    if (!next) return nullptr;
    current = next;
    relativePath = slash == std::string_view::npos ? std::string_view{} : relativePath.substr(slash + 1);
  }
  return const_cast<SceneObject*>(current);
}

// Scale applies first, then rotation, then translation. Asking the parent for its transform
// refreshes stale ancestors first, so a fresh object never has a stale ancestor; markMoved()
// relies on that when it stops early.
void SceneObject::refreshWorld() const {
  // Same products, in the same order, as walking to the root each time.
  glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                    glm::scale(glm::mat4(1.0f), localScale_);
  if (parent_) {
    const WorldTransform& p = parent_->worldTransform();
    worldCache_.matrix = p.matrix * local;
    worldCache_.rotation = glm::normalize(p.rotation * localRotation_);
    worldCache_.scale = p.scale * localScale_;
  } else {
    worldCache_.matrix = local;
    worldCache_.rotation = localRotation_;
    worldCache_.scale = localScale_;
  }
  worldStale_ = false;
  // The kept inverse belongs to the previous matrix; inverseTransformPoint() rebuilds it only when
  // asked.
  inverseStale_ = true;
}

void SceneObject::markSubtreeMoved() {
  worldStale_ = true;
  ++transformVersion_;
  for (const auto& c : children_) c->markMoved();
}

Vec3 SceneObject::transformPoint(Vec3 local) const { return Vec3(localToWorld() * Vec4(local, 1.0f)); }

Vec3 SceneObject::inverseTransformPoint(Vec3 world) const {
  // This call must come before the test below, because refreshing the matrix is what sets
  // inverseStale_.
  const glm::mat4& m = localToWorld();
  if (inverseStale_) {
    worldInverse_ = glm::inverse(m);
    inverseStale_ = false;
  }
  return Vec3(worldInverse_ * Vec4(world, 1.0f));
}

void SceneObject::setPosition(Vec3 worldPosition) {
  localPosition_ = parent_ ? parent_->inverseTransformPoint(worldPosition) : worldPosition;
  markMoved();
}

void SceneObject::setRotation(Quat worldRotation) {
  worldRotation = glm::normalize(worldRotation);
  // Solves parent * local = world for local: with the parent turned 90 degrees about an axis and a
  // wanted 120 about the same one, 30 is stored.
  localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * worldRotation) : worldRotation;
  markMoved();
}

void SceneObject::rotateLocal(Vec3 axis, float degrees) {
  localRotation_ = glm::normalize(localRotation_ * math::angleAxis(degrees, axis));
  markMoved();
}

void SceneObject::rotateAround(Vec3 point, Vec3 axis, float degrees) {
  Quat q = math::angleAxis(degrees, axis);
  Vec3 p = position();
  // Moving leaves the world rotation alone, so the next line still turns the old orientation. At
  // 180 degrees about the up axis, an offset of (2, 0, 0) from the point becomes (-2, 0, 0).
  setPosition(point + q * (p - point));
  setRotation(q * rotation());
}

void SceneObject::lookAt(Vec3 worldPoint, Vec3 up) {
  Vec3 dir = worldPoint - position();
  if (glm::length(dir) < 1e-6f) return;
  setRotation(math::lookRotation(dir, up));
}

void SceneObject::setParent(SceneObject* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  for (SceneObject* p = newParent; p; p = p->parent_)
    if (p == this) return;  // would make a cycle
  // The world placement has to be read before the parent link changes, since afterwards these
  // would give values under the new parent.
  Vec3 wp = position();
  Quat wr = rotation();
  Vec3 ws = lossyScale();
  // The world moves ownership from the old owner to the new one.
  world_.reparent(*this, newParent);
  if (worldPositionStays) {
    setPosition(wp);
    setRotation(wr);
    Vec3 ps = newParent ? newParent->lossyScale() : Vec3(1.0f);
    // Per axis, a world scale of 6 under a parent scale of 2 becomes 3. A parent scale of 0 cannot
    // be divided out, so the world value is kept as the local one.
    localScale_ = Vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                       ps.z != 0 ? ws.z / ps.z : ws.z);
    markMoved();
  }
}

std::unique_ptr<SceneObject> SceneObject::releaseChild(SceneObject* c) {
  auto it = std::find_if(children_.begin(), children_.end(), [c](const auto& p) { return p.get() == c; });
  if (it == children_.end()) return nullptr;
  // Ownership moves out before the erase, which then removes just an empty pointer and the child
  // lives on.
  std::unique_ptr<SceneObject> out = std::move(*it);
  children_.erase(it);
  return out;
}

void SceneObject::adoptChild(std::unique_ptr<SceneObject> c) {
  c->parent_ = this;
  c->markMoved();
  children_.push_back(std::move(c));
}

Component* SceneObject::addComponent(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  // Owner and type are set, and the component is in the list, before the world hears of it.
  raw->attach(this, raw->typeInfo());
  components_.push_back(std::move(component));
  world_.onComponentAdded(*raw);
  return raw;
}

Component* SceneObject::findComponent(std::string_view typeName) const {
  for (const auto& c : components_)
    if (c->typeName() == typeName) return c.get();
  return nullptr;
}

}  // namespace snow
