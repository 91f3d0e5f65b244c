// What a component sees of the running world: the services of the platform,
// object creation, lookup by tag, destroy and survive-load. The engine
// implements it; tests use the engine with null services.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace snow {

class Component;
class SceneObject;
class Behaviour;
class Clock;
class Scenes;
class Log;
class SettingsStore;
class System;
class Input;
class FadeOverlay;
class AudioOutput;
class TypeRegistry;

class World {
 public:
  virtual ~World() = default;

  virtual Clock& clock() = 0;
  virtual Scenes& scenes() = 0;
  virtual Log& log() = 0;
  virtual SettingsStore& settings() = 0;
  virtual System& system() = 0;
  virtual Input& input() = 0;
  virtual FadeOverlay& fade() = 0;
  virtual AudioOutput& audio() = 0;
  virtual const TypeRegistry& types() const = 0;

  // A new empty top-level object of the current scene, active.
  virtual SceneObject& createObject(std::string name) = 0;
  // Removes the object (and its children) at the end of the frame.
  virtual void destroy(SceneObject& object) = 0;
  // Keeps the top-level ancestor of `object` alive across scene loads.
  virtual void keepOnLoad(SceneObject& object) = 0;
  // First object active in the hierarchy with the tag, in creation order.
  virtual SceneObject* findWithTag(std::string_view tag) = 0;
  virtual std::vector<SceneObject*> findAllWithTag(std::string_view tag) = 0;
  // Object by absolute path "/Root/Child" in the current scene (or the kept
  // objects), active or not.
  virtual SceneObject* findByPath(std::string_view path) = 0;
  // The main camera: the first active object tagged "MainCamera".
  virtual SceneObject* mainCamera() = 0;

  // Called by scene objects and components when their liveness may change.
  virtual void onActivationChanged(SceneObject& object) = 0;
  virtual void onEnabledChanged(Component& component) = 0;
  virtual void onComponentAdded(Component& component) = 0;
  // Called as an object is freed, for each of its components.
  virtual void onComponentRemoved(Component& component) = 0;
  // Moves ownership of `object` under `newParent` (null: top level).
  virtual void reparent(SceneObject& object, SceneObject* newParent) = 0;

  // Delayed calls (Behaviour::invoke goes through these).
  virtual void scheduleCall(Behaviour& target, std::string_view operation, float delaySeconds) = 0;
  virtual void cancelCalls(Behaviour& target) = 0;
};

}  // namespace snow
