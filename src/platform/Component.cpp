/*
 * Passes a component's enable changes and a behaviour's delayed calls on to the world, which is
 * reached through the owning object.
 */
#include "platform/Component.h"

#include "platform/SceneObject.h"
#include "platform/TypeRegistry.h"
#include "platform/World.h"

namespace snow {

World& Component::world() const { return object_->world(); }

std::string_view Component::typeName() const {
  return typeInfo_ ? std::string_view(typeInfo_->name) : std::string_view("?");
}

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Before attach() there is no object to reach a world through, so only the flag changes.
  if (object_) world().onEnabledChanged(*this);
}

void Behaviour::invoke(std::string_view operation, float delaySeconds) {
  world().scheduleCall(*this, operation, delaySeconds);
}

void Behaviour::cancelInvokes() { world().cancelCalls(*this); }

}  // namespace snow
