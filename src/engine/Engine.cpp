#include "engine/Engine.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <typeindex>

#include "engine/SceneLoader.h"
#include "platform/Animator.h"

namespace snow {

namespace {
// Scaled clock values accumulate 1/60 steps in floating point; a call due at
// 3 s must fire on the frame whose clock reads 2.9999999.
constexpr double kDueSlack = 1e-6;
}  // namespace

Engine::Engine(const TypeRegistry& types, Log& log, SettingsStore& settings, System& system,
               AudioOutput& audio)
    : types_(types), log_(log), settings_(settings), system_(system), audio_(audio),
      animatorType_(types.findByType(std::type_index(typeid(Animator)))) {}

Engine::~Engine() {
  // Tear down without hooks: the process is ending or the test is over.
  holdRefresh_ = 1;
  roots_.clear();
}

template <class Hook>
void Engine::dispatchEach(const std::vector<Component*>& hookList, Hook hook) {
  // The hot loop of a frame. The list holds the components that were live
  // and started when it was built, and is not rebuilt while it runs (see
  // liveComponents), so its storage stays put and is read through a plain
  // pointer. A component that stops being live during the step has its
  // entry cleared (dropFromHookLists), so the loop tests only the pointer
  // it has already loaded.
  liveComponents();
  ++dispatching_;
  Component* const* list = hookList.data();
  const size_t n = hookList.size();
  for (size_t i = 0; i < n; ++i) {
    if (Component* c = list[i]) hook(*c);
  }
  --dispatching_;
}

// ---------------------------------------------------------------- frame --

void Engine::frame(double realDt) {
  // 1. Clock: dt = real dt x time scale. Everything below counts scaled time.
  clock_.advance(realDt);
  double dt = clock_.deltaTime();
  fade_.advance(dt);

  // 2. Physics fixed steps with their callbacks (trigger, contact, joint).
  if (physicsStep) physicsStep(dt);

  // 3. Delayed calls after physics, so a call a trigger schedules in this
  //    step fires no earlier than the next frame.
  runDueCalls();

  // 4. Pending starts: a behaviour starts before its first update.
  runPendingStarts();

  // 5. Updates, over the components live at the start of the step; objects
  //    activated during it act from the next step on.
  dispatchEach(updateList_, [](Component& c) { c.update(); });

  // 6. Animation, then the inverse-kinematics pass (IK hooks set goals on
  //    their object's animator, which then solves them).
  liveComponents();
  for (Animator* a : std::vector<Animator*>(animators_)) {
    if (!a->live_) continue;
    a->advance(static_cast<float>(dt));
    for (const auto& c : a->object().components())
      if (c->live_ && c->started) c->onIK();
    a->solveIK();
  }

  // 7. Late updates (cameras, aiming) see the animated pose.
  dispatchEach(lateList_, [](Component& c) { c.lateUpdate(); });

  // 8. UI input and drawing, then render (windowed runs only). UI works at
  //    time scale 0: it reads unscaled input and calls operations directly.
  if (present) present();

  // 9. End of frame: one-frame input events expire, destroyed objects go,
  //    and a requested scene load replaces the scene.
  input_.endFrame();
  processDestroys();
  if (hasPendingScene_) {
    hasPendingScene_ = false;
    std::string name = pendingScene_;
    try {
      loadSceneNow(name);
    } catch (const SceneError& e) {
      log_.error(e.what());
      if (sceneLoadError_.empty()) sceneLoadError_ = e.what();
    }
  }
}

void Engine::runFor(double seconds, double realDt) {
  long steps = static_cast<long>(seconds / realDt + 0.5);
  for (long i = 0; i < steps; ++i) frame(realDt);
}

void Engine::quit() {
  if (quitDone_) return;
  quitDone_ = true;
  for (Component* c : std::vector<Component*>(liveComponents()))
    if (c->live_) c->onApplicationQuit();
}

// ------------------------------------------------------------ liveness --

const std::vector<Component*>& Engine::liveComponents() {
  // While a hook step walks the list, it stays as it is; changes made by the
  // hooks show from the next step on.
  if (liveDirty_ && dispatching_ == 0) {
    liveDirty_ = false;
    ++liveVersion_;
    live_.clear();
    animators_.clear();
    for (const auto& r : roots_) collectLive(*r, live_);
    for (Component* c : updateList_)
      if (c) c->updateIndex = -1;
    for (Component* c : lateList_)
      if (c) c->lateIndex = -1;
    updateList_.clear();
    lateList_.clear();
    for (Component* c : live_) {
      if (c->typeInfo() == animatorType_ && animatorType_)
        animators_.push_back(static_cast<Animator*>(c));
      else if (!c->typeInfo())
        if (auto* a = dynamic_cast<Animator*>(c)) animators_.push_back(a);
      // Only started components act; one that starts later marks the lists
      // dirty and joins at the next rebuild (before the next hook step).
      if (!c->started) continue;
      const TypeInfo* t = c->typeInfo();
      if (!t || t->hasUpdate) {
        c->updateIndex = static_cast<int>(updateList_.size());
        updateList_.push_back(c);
      }
      if (!t || t->hasLateUpdate) {
        c->lateIndex = static_cast<int>(lateList_.size());
        lateList_.push_back(c);
      }
    }
  }
  return live_;
}

void Engine::dropFromHookLists(Component& c) {
  if (c.updateIndex >= 0) updateList_[c.updateIndex] = nullptr;
  if (c.lateIndex >= 0) lateList_[c.lateIndex] = nullptr;
  c.updateIndex = -1;
  c.lateIndex = -1;
}

void Engine::collectLive(SceneObject& o, std::vector<Component*>& out) {
  if (!o.activeSelf() || o.isDestroyed()) return;
  for (const auto& c : o.components())
    if (c->live_) out.push_back(c.get());
  for (const auto& ch : o.children()) collectLive(*ch, out);
}

void Engine::refreshComponent(Component& c, bool objectActive) {
  if (c.destroyed) return;
  if (objectActive && !c.created) {
    c.created = true;
    c.onCreate();
  }
  bool shouldLive = objectActive && c.enabled() && !c.object().isDestroyed();
  if (shouldLive == c.live_) return;
  c.live_ = shouldLive;
  if (!shouldLive) dropFromHookLists(c);
  liveDirty_ = true;
  if (shouldLive) {
    c.onEnable();
    if (!c.started && std::find(pendingStarts_.begin(), pendingStarts_.end(), &c) == pendingStarts_.end())
      pendingStarts_.push_back(&c);
  } else {
    c.onDisable();
  }
}

void Engine::refresh(SceneObject& object) {
  if (holdRefresh_ > 0) return;
  bool active = object.activeInHierarchy() && !object.isDestroyed();
  // Hooks may add components (never remove them; destroy is deferred), so
  // an index walk is safe and allocates nothing; the blinking lights switch
  // objects like this every few frames. Children may be reparented by a
  // hook (a billboard leaves for its container): walk a snapshot of them.
  for (size_t i = 0; i < object.components().size(); ++i) refreshComponent(*object.components()[i], active);
  std::vector<SceneObject*> kids;
  for (const auto& ch : object.children()) kids.push_back(ch.get());
  for (SceneObject* ch : kids) refresh(*ch);
}

void Engine::onActivationChanged(SceneObject& object) {
  liveDirty_ = true;
  refresh(object);
}

void Engine::onEnabledChanged(Component& component) {
  if (holdRefresh_ > 0) return;
  refreshComponent(component, component.object().activeInHierarchy());
}

void Engine::onComponentAdded(Component& c) {
  if (!c.typeInfo()) {
    // Made in code: find its registered type so delayed calls resolve.
    c.attach(&c.object(), types_.findByType(std::type_index(typeid(c))));
  }
  if (freeSlots_.empty()) {
    c.slot = static_cast<int>(slots_.size());
    slots_.push_back(&c);
    slotGenerations_.push_back(0);
  } else {
    c.slot = freeSlots_.back();
    freeSlots_.pop_back();
    slots_[c.slot] = &c;
  }
  c.generation = slotGenerations_[c.slot];
  if (holdRefresh_ == 0) refreshComponent(c, c.object().activeInHierarchy());
}

void Engine::releaseSlot(Component& c) {
  if (c.slot < 0) return;
  slots_[c.slot] = nullptr;
  ++slotGenerations_[c.slot];
  freeSlots_.push_back(c.slot);
  c.slot = -1;
}

void Engine::runPendingStarts() {
  // Starts may activate more objects; those start in this same step.
  for (size_t i = 0; i < pendingStarts_.size(); ++i) {
    Component* c = pendingStarts_[i];
    if (c->destroyed || c->started || !c->live_) continue;
    c->started = true;
    liveDirty_ = true;  // it joins the hook lists
    c->start();
  }
  // Components that went dark before their start wait for their next life.
  std::vector<Component*> waiting;
  for (Component* c : pendingStarts_)
    if (!c->destroyed && !c->started && !c->live_) waiting.push_back(c);
  pendingStarts_.swap(waiting);
}

// ------------------------------------------------------- delayed calls --

void Engine::scheduleCall(Behaviour& target, std::string_view operation, float delaySeconds) {
  const TypeInfo* info = target.typeInfo();
  const OpInfo* op = info ? info->findOp(operation) : nullptr;
  if (!op) {
    log_.error("delayed call: type " + std::string(target.typeName()) + " has no operation " +
               std::string(operation));
    return;
  }
  if (op->arg != ArgKind::None) {
    log_.error("delayed call: operation " + std::string(operation) + " of " +
               std::string(target.typeName()) + " takes an argument");
    return;
  }
  if (target.slot < 0) return;
  double delay = delaySeconds < 0.0f ? 0.0 : delaySeconds;
  scheduler_.schedule(clock_.time() + delay, target.slot, slotGenerations_[target.slot], op);
}

void Engine::cancelCalls(Behaviour& target) {
  if (target.slot < 0) return;
  // A new generation orphans every queued call of the old one.
  ++slotGenerations_[target.slot];
  target.generation = slotGenerations_[target.slot];
}

void Engine::runDueCalls() {
  double now = clock_.time() + kDueSlack;
  // Calls scheduled while this step runs wait for the next frame, even with
  // no delay, so a call chain can never spin within one frame.
  uint64_t limit = scheduler_.nextSeq();
  std::vector<DelayedCall> deferred;
  while (!scheduler_.empty() && scheduler_.top().due <= now) {
    DelayedCall call = scheduler_.top();
    scheduler_.pop();
    if (call.seq >= limit) {
      deferred.push_back(call);
      continue;
    }
    if (call.slot < 0 || call.slot >= static_cast<int>(slots_.size())) continue;
    Component* c = slots_[call.slot];
    if (!c || c->destroyed || slotGenerations_[call.slot] != call.generation) continue;
    call.op->call(*c, OpArg{});
  }
  for (const DelayedCall& d : deferred) scheduler_.schedule(d.due, d.slot, d.generation, d.op);
}

// ------------------------------------------------------------- objects --

SceneObject& Engine::createObject(std::string name) {
  auto o = std::make_unique<SceneObject>(*this, std::move(name));
  SceneObject& ref = *o;
  roots_.push_back(std::move(o));
  liveDirty_ = true;
  return ref;
}

void Engine::destroy(SceneObject& object) {
  if (object.isDestroyed()) return;
  if (std::find(pendingDestroy_.begin(), pendingDestroy_.end(), &object) == pendingDestroy_.end())
    pendingDestroy_.push_back(&object);
}

void Engine::processDestroys() {
  while (!pendingDestroy_.empty()) {
    std::vector<SceneObject*> batch;
    batch.swap(pendingDestroy_);
    for (SceneObject* o : batch) {
      // A parent destroyed in the same batch took this one with it.
      bool gone = false;
      for (SceneObject* p = o; p; p = p->parent())
        if (p->isDestroyed()) gone = true;
      if (!gone) destroyNow(*o);
    }
  }
}

void Engine::destroyNow(SceneObject& object) {
  // Hooks first (disable), then mark the whole subtree and free it.
  std::function<void(SceneObject&)> disable = [&](SceneObject& o) {
    for (const auto& c : o.components()) {
      if (c->live_) {
        c->live_ = false;
        dropFromHookLists(*c);
        c->onDisable();
      }
    }
    for (const auto& ch : o.children()) disable(*ch);
  };
  disable(object);
  std::function<void(SceneObject&)> mark = [&](SceneObject& o) {
    o.markDestroyed();
    for (const auto& c : o.components()) {
      c->destroyed = true;
      releaseSlot(*c);
    }
    for (const auto& ch : o.children()) mark(*ch);
  };
  mark(object);
  liveDirty_ = true;
  auto removeFrom = [](std::vector<Component*>& v) {
    v.erase(std::remove_if(v.begin(), v.end(), [](Component* c) { return c->destroyed; }), v.end());
  };
  removeFrom(pendingStarts_);
  if (SceneObject* p = object.parent()) {
    p->releaseChild(&object);  // unique_ptr dies here
  } else {
    kept_.erase(&object);
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](const auto& r) { return r.get() == &object; });
    if (it != roots_.end()) roots_.erase(it);
  }
}

void Engine::reparent(SceneObject& object, SceneObject* newParent) {
  std::unique_ptr<SceneObject> owned;
  if (SceneObject* old = object.parent()) {
    owned = old->releaseChild(&object);
  } else {
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](const auto& r) { return r.get() == &object; });
    if (it != roots_.end()) {
      owned = std::move(*it);
      roots_.erase(it);
    }
    kept_.erase(&object);
  }
  if (!owned) return;
  if (newParent) {
    newParent->adoptChild(std::move(owned));
  } else {
    owned->setParentPointer(nullptr);
    roots_.push_back(std::move(owned));
  }
  liveDirty_ = true;
  refresh(object);
}

void Engine::keepOnLoad(SceneObject& object) {
  SceneObject* top = &object;
  while (top->parent()) top = top->parent();
  kept_.insert(top);
}

SceneObject* Engine::findWithTag(std::string_view tag) {
  std::function<SceneObject*(SceneObject&)> walk = [&](SceneObject& o) -> SceneObject* {
    if (!o.activeSelf() || o.isDestroyed()) return nullptr;
    if (o.tag() == tag) return &o;
    for (const auto& ch : o.children())
      if (SceneObject* f = walk(*ch)) return f;
    return nullptr;
  };
  for (const auto& r : roots_)
    if (SceneObject* f = walk(*r)) return f;
  return nullptr;
}

std::vector<SceneObject*> Engine::findAllWithTag(std::string_view tag) {
  std::vector<SceneObject*> out;
  std::function<void(SceneObject&)> walk = [&](SceneObject& o) {
    if (!o.activeSelf() || o.isDestroyed()) return;
    if (o.tag() == tag) out.push_back(&o);
    for (const auto& ch : o.children()) walk(*ch);
  };
  for (const auto& r : roots_) walk(*r);
  return out;
}

SceneObject* Engine::findByPath(std::string_view path) {
  if (path.empty() || path[0] != '/') return nullptr;
  path.remove_prefix(1);
  size_t slash = path.find('/');
  std::string_view top = path.substr(0, slash);
  for (const auto& r : roots_) {
    if (r->isDestroyed() || r->name() != top) continue;
    if (slash == std::string_view::npos) return r.get();
    if (SceneObject* f = r->findChild(path.substr(slash + 1))) return f;
  }
  return nullptr;
}

SceneObject* Engine::mainCamera() { return findWithTag("MainCamera"); }

// ---------------------------------------------------------- scene load --

std::string Engine::readSceneSource(const std::string& name, std::string& fileLabel) {
  fileLabel = name + ".json";
  auto it = sources_.find(name);
  if (it != sources_.end()) return it->second;
  // Scene names are plain names: no folders, no way out of content/scenes.
  bool plain = !name.empty() && name.find_first_of("/\\") == std::string::npos && name != "." && name != "..";
  if (!plain) throw SceneError("scene " + fileLabel + ": not a scene name");
  std::string path = contentDir_ + "/scenes/" + name + ".json";
  std::ifstream in(path, std::ios::binary);
  if (!in) throw SceneError("scene " + fileLabel + ": cannot read " + path);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void Engine::loadSceneNow(const std::string& name) {
  std::string label;
  std::string text = readSceneSource(name, label);
  std::vector<std::unique_ptr<SceneObject>> objects;
  ++holdRefresh_;
  try {
    SceneLoader loader(types_, *this);
    // References may also name objects kept from earlier scenes.
    std::vector<SceneObject*> keptTops;
    for (const auto& r : roots_)
      if (kept_.count(r.get())) keptTops.push_back(r.get());
    objects = loader.load(label, text, keptTops);
  } catch (...) {
    --holdRefresh_;
    throw;
  }
  --holdRefresh_;
  commitScene(name, std::move(objects));
}

void Engine::commitScene(std::string name, std::vector<std::unique_ptr<SceneObject>> objects) {
  // The old scene goes first (its components get their disable hooks and
  // lose their pending calls), except objects kept across loads.
  std::vector<SceneObject*> old;
  for (const auto& r : roots_)
    if (!kept_.count(r.get())) old.push_back(r.get());
  for (SceneObject* o : old) destroyNow(*o);
  pendingDestroy_.clear();
  // The old scene's held on-screen controls are gone: a pedal held through
  // a restart must not drive the new scene's truck before the next UI pass.
  input_.clearHeldAxes();

  // What survives from before is live already; everything else below is new.
  std::set<const SceneObject*> keptBefore(kept_.begin(), kept_.end());
  size_t firstNew = roots_.size();
  for (auto& o : objects) roots_.push_back(std::move(o));
  sceneName_ = std::move(name);
  liveDirty_ = true;

  // Every created hook of the new scene runs before any start; starts come
  // in the next frame's start step.
  std::vector<SceneObject*> fresh;
  for (size_t i = firstNew; i < roots_.size(); ++i) fresh.push_back(roots_[i].get());
  std::function<void(SceneObject&)> create = [&](SceneObject& o) {
    if (!o.activeSelf() || o.isDestroyed()) return;
    std::vector<Component*> comps;
    for (const auto& c : o.components()) comps.push_back(c.get());
    for (Component* c : comps) {
      if (!c->created && !c->destroyed) {
        c->created = true;
        c->onCreate();
      }
    }
    std::vector<SceneObject*> kids;
    for (const auto& ch : o.children()) kids.push_back(ch.get());
    for (SceneObject* ch : kids) create(*ch);
  };
  // Liveness waits until every created hook has run: a hook that moves its
  // object (a billboard into its container) or switches another must not
  // enable anything of the scene early.
  ++holdRefresh_;
  for (SceneObject* o : fresh) create(*o);
  // An object destroyed by a created hook (a second music object) goes now,
  // before anything of it is enabled: it never plays, never starts.
  processDestroys();
  --holdRefresh_;
  // Everything of the new scene, including objects the created hooks made
  // (they get their own created hooks here).
  std::vector<SceneObject*> remaining;
  for (const auto& r : roots_)
    if (!keptBefore.count(r.get())) remaining.push_back(r.get());
  for (SceneObject* o : remaining)
    if (!o->isDestroyed()) refresh(*o);
}

// -------------------------------------------------------------- events --

template <class Fn>
void Engine::dispatch(SceneObject& self, Fn fn) {
  if (self.isDestroyed()) return;
  // Hooks may add components (never remove them: destroy is deferred), so an
  // index walk over the ones there when the event came is safe and
  // allocates nothing; a water jet raises dozens of these a step.
  const auto& comps = self.components();
  const size_t n = comps.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = comps[i].get();
    if (c->live_ && !c->destroyed) fn(*c);
  }
}

void Engine::raiseTriggerEnter(SceneObject& self, SceneObject& other) {
  dispatch(self, [&](Component& c) { c.onTriggerEnter(other); });
}
void Engine::raiseTriggerExit(SceneObject& self, SceneObject& other) {
  dispatch(self, [&](Component& c) { c.onTriggerExit(other); });
}
void Engine::raiseContactBegin(SceneObject& self, SceneObject& other) {
  dispatch(self, [&](Component& c) { c.onContactBegin(other); });
}
void Engine::raiseParticleCollision(SceneObject& self, SceneObject& other) {
  dispatch(self, [&](Component& c) { c.onParticleCollision(other); });
}
void Engine::raiseJointBreak(SceneObject& self, float breakForce) {
  dispatch(self, [&](Component& c) { c.onJointBreak(breakForce); });
}

}  // namespace snow
