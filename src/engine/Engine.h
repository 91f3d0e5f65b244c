// The runtime behind platform/: scene storage, the frame loop and lifecycle
// order, delayed calls, scene loading by name and the physics event entry
// points. One thread; see frame() for the order of a frame.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Scheduler.h"
#include "platform/Audio.h"
#include "platform/Clock.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/PhysicsQueries.h"
#include "platform/Scenes.h"
#include "platform/SceneObject.h"
#include "platform/SettingsStore.h"
#include "platform/System.h"
#include "platform/Tween.h"
#include "platform/TypeRegistry.h"
#include "platform/World.h"

namespace snow {

class Animator;

class Engine : public World, public Scenes {
 public:
  Engine(const TypeRegistry& types, Log& log, SettingsStore& settings, System& system,
         AudioOutput& audio);
  ~Engine() override;

  // --- World ---
  Clock& clock() override { return clock_; }
  Scenes& scenes() override { return *this; }
  Log& log() override { return log_; }
  SettingsStore& settings() override { return settings_; }
  System& system() override { return system_; }
  Input& input() override { return input_; }
  FadeOverlay& fade() override { return fade_; }
  AudioOutput& audio() override { return audio_; }
  const TypeRegistry& types() const override { return types_; }
  PhysicsQueries& physicsQueries() override { return *queries_; }
  // The physics layer installs its answers here (null: back to none).
  void setPhysicsQueries(PhysicsQueries* q) { queries_ = q ? q : &noQueries_; }
  SceneObject& createObject(std::string name) override;
  void destroy(SceneObject& object) override;
  void keepOnLoad(SceneObject& object) override;
  SceneObject* findWithTag(std::string_view tag) override;
  std::vector<SceneObject*> findAllWithTag(std::string_view tag) override;
  SceneObject* findByPath(std::string_view path) override;
  SceneObject* mainCamera() override;
  void onActivationChanged(SceneObject& object) override;
  void onEnabledChanged(Component& component) override;
  void onComponentAdded(Component& component) override;
  void onComponentRemoved(Component& component) override { releaseSlot(component); }
  void reparent(SceneObject& object, SceneObject* newParent) override;
  void scheduleCall(Behaviour& target, std::string_view operation, float delaySeconds) override;
  void cancelCalls(Behaviour& target) override;

  // --- Scenes ---
  void loadScene(const std::string& name) override { pendingScene_ = name; hasPendingScene_ = true; }
  const std::string& activeSceneName() const override { return sceneName_; }

  // Scene files: content/scenes/NAME.json under the content folder, unless
  // a source was registered under NAME (tests).
  void setContentDir(std::string dir) { contentDir_ = std::move(dir); }
  const std::string& contentDir() const { return contentDir_; }
  void addSceneSource(const std::string& name, std::string json) { sources_[name] = std::move(json); }
  // A source already parsed (the --level start patches the parsed file).
  void addSceneDocument(const std::string& name, nlohmann::json doc);
  void removeSceneSource(const std::string& name);
  // Replaces the current scene now. Throws SceneError (naming the file, the
  // object path and the field) and leaves the current scene as it was.
  void loadSceneNow(const std::string& name);
  // The message of the first load requested through loadScene that failed
  // (logged as an error line; the scene on screen stayed). Empty while every
  // load went through. The program stops with its scene-file status on it.
  const std::string& sceneLoadError() const { return sceneLoadError_; }

  // One frame of `realDt` seconds (see Engine.cpp for the order).
  void frame(double realDt);
  // Runs frames of `realDt` until `seconds` of real time have passed.
  void runFor(double seconds, double realDt = 1.0 / 60.0);
  // Application quit: every live component's quit hook, once.
  void quit();

  // Physics event entry points. The physics layer and tests raise events
  // here; they reach the live components of `self`.
  void raiseTriggerEnter(SceneObject& self, SceneObject& other);
  void raiseTriggerExit(SceneObject& self, SceneObject& other);
  void raiseContactBegin(SceneObject& self, SceneObject& other);
  void raiseParticleCollision(SceneObject& self, SceneObject& other);
  void raiseJointBreak(SceneObject& self, float breakForce);

  // Backends hook in here: physics runs the clock's fixed steps after the
  // clock, the presenter (UI and render) after the late updates. Around the
  // presenter, the physics layer puts moving bodies where they stand between
  // their last two steps (`stepFraction` of the way) and back afterwards.
  std::function<void(int fixedSteps)> physicsStep;
  std::function<void()> present;
  std::function<void(double stepFraction)> posesForDrawing;
  std::function<void()> posesForSimulation;

  // Top-level objects of the world, in order (kept ones first).
  const std::vector<std::unique_ptr<SceneObject>>& roots() const { return roots_; }
  bool isKept(const SceneObject& top) const { return kept_.count(&top) != 0; }
  // Every live component, in hierarchy order (rebuilt on change).
  const std::vector<Component*>& liveComponents();
  // Goes up each time that list is rebuilt; lets backends keep their own
  // lists (colliders, water jets) until the scene changes.
  uint64_t liveVersion() const { return liveVersion_; }
  size_t pendingCalls() const { return scheduler_.pending(); }

 private:
  void refresh(SceneObject& object);
  void refreshComponent(Component& c, bool objectActive);
  void runDueCalls();
  // Calls `hook` on every component live and started, over the live list.
  template <class Hook>
  void dispatchEach(const std::vector<Component*>& list, Hook hook);
  void runPendingStarts();
  // Starts a live component that has not started yet, before it gets any
  // other hook (an event or a delayed call that reaches it first).
  void ensureStarted(Component& c);
  void processDestroys();
  // Disable hooks for the subtrees of `tops`, then frees them together.
  void destroyNow(const std::vector<SceneObject*>& tops);
  void disableTree(SceneObject& o);
  // Whether `o` lies in a subtree that destroyNow is taking down.
  bool isDying(const SceneObject& o) const;
  // Clears every reference field of the remaining components that names
  // one of `gone`.
  void forgetReferences(const GoneObjects& gone);
  void releaseSlot(Component& c);
  void collectLive(SceneObject& o, std::vector<Component*>& out);
  void dropFromHookLists(Component& c);
  void rejoinHookLists(Component& c);
  void commitScene(std::string name, std::vector<std::unique_ptr<SceneObject>> objects);
  std::string readSceneSource(const std::string& name, std::string& fileLabel);
  template <class Fn>
  void dispatch(SceneObject& self, Fn fn);

  const TypeRegistry& types_;
  Log& log_;
  SettingsStore& settings_;
  System& system_;
  AudioOutput& audio_;
  const TypeInfo* animatorType_;  // told apart from other live components without a cast
  Clock clock_;
  PhysicsQueriesNull noQueries_;
  PhysicsQueries* queries_ = &noQueries_;
  Input input_;
  FadeOverlay fade_;
  Scheduler scheduler_;

  std::vector<std::unique_ptr<SceneObject>> roots_;
  std::set<const SceneObject*> kept_;
  std::string sceneName_;
  std::string pendingScene_;
  bool hasPendingScene_ = false;
  std::string contentDir_;
  std::string sceneLoadError_;
  std::map<std::string, std::string> sources_;
  std::map<std::string, nlohmann::json> documents_;  // parsed sources, taken before sources_

  std::vector<Component*> slots_;
  std::vector<unsigned> slotGenerations_;
  std::vector<int> freeSlots_;
  std::vector<Component*> pendingStarts_;
  // Objects to destroy at the end of the frame, with their life tokens: one
  // may be freed with a destroyed ancestor before its own turn.
  struct PendingDestroy {
    SceneObject* object;
    std::weak_ptr<const int> life;
  };
  std::vector<PendingDestroy> pendingDestroy_;
  std::vector<SceneObject*> dying_;  // tops being destroyed by destroyNow
  std::vector<Component*> live_;
  std::vector<Animator*> animators_;
  std::vector<Component*> updateList_;  // live components whose type has an update
  std::vector<Component*> lateList_;    // ... and a late update
  bool liveDirty_ = true;
  uint64_t liveVersion_ = 0;
  // mainCamera()'s last answer, for the live list's version it was found in
  // (kNoCamera: none kept).
  static constexpr uint64_t kNoCamera = ~uint64_t{0};
  SceneObject* camera_ = nullptr;
  std::weak_ptr<const int> cameraLife_;
  uint64_t cameraVersion_ = kNoCamera;
  int dispatching_ = 0;  // > 0 while dispatchEach walks live_
  int holdRefresh_ = 0;  // while > 0 (scene building), liveness is not updated
  uint64_t frameFirstCall_ = 0;  // first delayed-call number scheduled in this frame
  bool quitDone_ = false;
};

}  // namespace snow
