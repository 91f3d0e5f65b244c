// Components and behaviours. A component belongs to one scene object; the
// world drives it through the lifecycle hooks below, in the frame order that
// engine/Engine.cpp writes down. A behaviour is a component of the game's own
// code and adds delayed calls by operation name.
//
// Liveness: a component is live while it is enabled and its object is active
// in the hierarchy. Hooks other than delayed calls reach live components only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace snow {

class SceneObject;
class World;
struct TypeInfo;

class Component {
 public:
  Component() = default;
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  SceneObject& object() const { return *object_; }
  World& world() const;
  // The registered type of this component (its class name).
  const TypeInfo* typeInfo() const { return typeInfo_; }
  std::string_view typeName() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool isLive() const { return live_; }

  // --- lifecycle hooks, called by the world ---
  // Once, the first time the object is active in the hierarchy (enabled or
  // not). At a scene load every created hook runs before any start.
  virtual void onCreate() {}
  // Each time the component becomes live (and after onCreate the first time).
  virtual void onEnable() {}
  // Each time the component stops being live, and before it is destroyed.
  virtual void onDisable() {}
  // Once, before the first update of a live component, and before any
  // physics report or delayed call reaches it while it is live.
  virtual void start() {}
  // Every frame while live, after delayed calls and pending starts.
  virtual void update() {}
  // Every frame while live, after animation and the inverse-kinematics pass.
  virtual void lateUpdate() {}
  // During the animation system's inverse-kinematics pass, for live
  // components on an object whose animator runs the pass.
  virtual void onIK() {}
  // Physics reports, raised by the physics layer (or a test) through the
  // world's entry points, on live components of the objects involved.
  virtual void onTriggerEnter(SceneObject& /*other*/) {}
  virtual void onTriggerExit(SceneObject& /*other*/) {}
  virtual void onContactBegin(SceneObject& /*other*/) {}
  virtual void onParticleCollision(SceneObject& /*other*/) {}
  virtual void onJointBreak(float /*breakForce*/) {}
  // Once when the application quits, on live components.
  virtual void onApplicationQuit() {}

  // Engine side.
  void attach(SceneObject* object, const TypeInfo* info) {
    object_ = object;
    typeInfo_ = info;
  }
  void setEnabledRaw(bool enabled) { enabled_ = enabled; }
  bool created = false;
  bool started = false;
  bool live_ = false;
  bool destroyed = false;
  int slot = -1;            // index in the world's component table
  int updateIndex = -1;     // place in the engine's update list (-1: none), valid for hookListVersion
  int lateIndex = -1;       // place in the engine's late-update list
  uint64_t hookListVersion = 0;  // the lists those places are in (engine's liveVersion)
  unsigned generation = 0;  // bumped when the slot is reused

 private:
  SceneObject* object_ = nullptr;
  const TypeInfo* typeInfo_ = nullptr;
  bool enabled_ = true;
};

// A behaviour: the game's own code. Adds delayed calls by operation name.
class Behaviour : public Component {
 public:
  // Schedules the registered operation `operation` of this behaviour after
  // `delaySeconds` of scaled game time. The call runs even if the object is
  // inactive by then; it is dropped if the behaviour is destroyed first. It
  // never runs in the frame that schedules it (even with no delay), nor
  // while the time scale is 0. An operation name that the type does not
  // register is logged as an error.
  void invoke(std::string_view operation, float delaySeconds);
  // Drops every pending delayed call of this behaviour.
  void cancelInvokes();
};

}  // namespace snow
