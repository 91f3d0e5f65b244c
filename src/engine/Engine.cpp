#include "engine/Engine.h"

#include <algorithm>
#include <cmath>
#include <typeindex>

#include "engine/JsonFile.h"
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
  // 1. Clock: dt = real dt x time scale, shortened when the frame is longer
  //    than the physics steps a frame may run, so the countdown, the delayed
  //    calls and the world all see the same time. Everything below counts
  //    scaled time.
  //    A delayed call never runs in the frame that schedules it: the calls
  //    this frame may run are the ones scheduled before this line.
  clock_.advance(realDt);
  double dt = clock_.deltaTime();
  fade_.advance(dt);
  frameFirstCall_ = scheduler_.nextSeq();

  // 2. Pending starts of what came to life since the last start step (a
  //    scene load, the late updates, the UI): start comes before any
  //    physics callback or delayed call reaches a behaviour.
  runPendingStarts();

  // 3. Physics fixed steps with their callbacks (trigger, contact, joint),
  //    as many as the clock owes.
  if (physicsStep) physicsStep(clock_.fixedSteps());

  // 4. Delayed calls after physics; a call a trigger schedules in this step
  //    fires no earlier than the next frame (see step 1).
  runDueCalls();

  // 5. Pending starts again: a behaviour activated by a callback or a call
  //    starts before its first update.
  runPendingStarts();

  // 6. Updates, over the components live and started at the start of the
  //    step; one switched off and on again before its turn still gets it,
  //    objects activated during the step act from the next step on.
  dispatchEach(updateList_, [](Component& c) { c.update(); });

  // 7. Animation, then the inverse-kinematics pass (IK hooks set goals on
  //    their object's animator, which then solves them).
  liveComponents();
  for (Animator* a : std::vector<Animator*>(animators_)) {
    if (!a->live_) continue;
    a->advance(static_cast<float>(dt));
    for (const auto& c : a->object().components())
      if (c->live_ && c->started) c->onIK();
    a->solveIK();
  }

  // 8. Late updates (cameras, aiming) see the animated pose.
  dispatchEach(lateList_, [](Component& c) { c.lateUpdate(); });

  // 9. UI input and drawing, then render (windowed runs only). UI works at
  //    time scale 0: it reads unscaled input and calls operations directly.
  //    Moving bodies are drawn between their last two physics steps, so a
  //    display faster or slower than the step sees them move every frame.
  if (present) {
    if (posesForDrawing) posesForDrawing(clock_.stepFraction());
    present();
    if (posesForSimulation) posesForSimulation();
  }

  // 10. End of frame: one-frame input events expire, destroyed objects go,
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
  long steps = std::lround(seconds / realDt);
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
    // Places in the lists belong to this version; a component not in the
    // new lists keeps stale ones that no longer count.
    updateList_.clear();
    lateList_.clear();
    for (Component* c : live_) {
      c->hookListVersion = liveVersion_;
      c->updateIndex = -1;
      c->lateIndex = -1;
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
  // The places are kept: back to life before the lists are rebuilt (within
  // a hook step), the component takes its place again.
  if (c.hookListVersion != liveVersion_) return;
  if (c.updateIndex >= 0) updateList_[c.updateIndex] = nullptr;
  if (c.lateIndex >= 0) lateList_[c.lateIndex] = nullptr;
}

void Engine::rejoinHookLists(Component& c) {
  if (c.hookListVersion != liveVersion_ || !c.started) return;
  if (c.updateIndex >= 0) updateList_[c.updateIndex] = &c;
  if (c.lateIndex >= 0) lateList_[c.lateIndex] = &c;
}

void Engine::collectLive(SceneObject& o, std::vector<Component*>& out) {
  if (!o.activeSelf() || o.isDestroyed()) return;
  for (const auto& c : o.components())
    if (c->live_) out.push_back(c.get());
  for (const auto& ch : o.children()) collectLive(*ch, out);
}

void Engine::refreshComponent(Component& c, bool objectActive) {
  if (c.destroyed) return;
  // An object on its way out (its destroy's disable hooks are running)
  // counts as inactive: nothing of it is created or comes to life again.
  if (objectActive && isDying(c.object())) objectActive = false;
  if (objectActive && !c.created) {
    c.created = true;
    c.onCreate();
    // The created hook may have switched its own object off.
    objectActive = c.object().activeInHierarchy() && !c.object().isDestroyed() && !isDying(c.object());
  }
  bool shouldLive = objectActive && c.enabled() && !c.object().isDestroyed();
  if (shouldLive == c.live_) return;
  c.live_ = shouldLive;
  if (shouldLive)
    rejoinHookLists(c);
  else
    dropFromHookLists(c);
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
  // Hooks may add components (never remove them; destroy is deferred), so
  // an index walk is safe and allocates nothing; the blinking lights switch
  // objects like this every few frames. A hook may also switch the object
  // off (an enable hook that hides its own object): the activity is read
  // again for each component, so none comes to life on an inactive object.
  // Children may be reparented by a hook (a billboard leaves for its
  // container): walk a snapshot of them, each still a child.
  for (size_t i = 0; i < object.components().size(); ++i)
    refreshComponent(*object.components()[i], object.activeInHierarchy() && !object.isDestroyed());
  std::vector<SceneObject*> kids;
  for (const auto& ch : object.children()) kids.push_back(ch.get());
  for (SceneObject* ch : kids)
    if (ch->parent() == &object) refresh(*ch);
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

void Engine::ensureStarted(Component& c) {
  if (c.started || !c.live_ || c.destroyed) return;
  c.started = true;
  liveDirty_ = true;
  c.start();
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
  // At time scale 0 delayed calls stop, including ones scheduled with no
  // delay while the game is frozen (they would be due at once).
  if (clock_.timeScale() <= 0.0) return;
  double now = clock_.time() + kDueSlack;
  // Calls scheduled in this frame (by physics callbacks, by starts, by
  // these calls themselves) wait for the next one, even with no delay, so a
  // call chain can never spin within one frame.
  uint64_t limit = frameFirstCall_;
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
    // A live behaviour starts before its first call; one on an inactive
    // object gets the call without a start (calls run while inactive).
    ensureStarted(*c);
    if (c->destroyed || slotGenerations_[call.slot] != call.generation) continue;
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
  for (const PendingDestroy& d : pendingDestroy_)
    if (d.object == &object && !d.life.expired()) return;
  pendingDestroy_.push_back(PendingDestroy{&object, object.lifeToken()});
}

void Engine::processDestroys() {
  // Disable hooks may destroy more: each round takes what the last one
  // queued. An entry whose object was freed with a destroyed ancestor (its
  // token expired) is skipped without reading the object.
  while (!pendingDestroy_.empty()) {
    std::vector<PendingDestroy> batch;
    batch.swap(pendingDestroy_);
    std::vector<SceneObject*> tops;
    for (const PendingDestroy& d : batch)
      if (!d.life.expired() && !d.object->isDestroyed()) tops.push_back(d.object);
    if (!tops.empty()) destroyNow(tops);
  }
}

bool Engine::isDying(const SceneObject& o) const {
  if (dying_.empty()) return false;
  for (const SceneObject* p = &o; p; p = p->parent())
    if (std::find(dying_.begin(), dying_.end(), p) != dying_.end()) return true;
  return false;
}

void Engine::disableTree(SceneObject& o) {
  // Hooks may add components (index walk) and move objects in or out of
  // the subtree (children from a snapshot, each only while still a child;
  // one moved in is disabled by its own refresh, see isDying).
  for (size_t i = 0; i < o.components().size(); ++i) {
    Component& c = *o.components()[i];
    if (c.live_) {
      c.live_ = false;
      dropFromHookLists(c);
      liveDirty_ = true;
      c.onDisable();
    }
  }
  std::vector<SceneObject*> kids;
  for (const auto& ch : o.children()) kids.push_back(ch.get());
  for (SceneObject* ch : kids)
    if (ch->parent() == &o) disableTree(*ch);
}

void Engine::forgetReferences(const GoneObjects& gone) {
  std::function<void(SceneObject&)> walk = [&](SceneObject& o) {
    if (gone.count(&o)) return;
    for (const auto& c : o.components()) {
      const TypeInfo* t = c->typeInfo();
      if (!t || !t->holdsRefs) continue;
      for (const FieldInfo& f : t->fields)
        if (f.forget) f.forget(*c, gone);
    }
    for (const auto& ch : o.children()) walk(*ch);
  };
  for (const auto& r : roots_) walk(*r);
}

void Engine::destroyNow(const std::vector<SceneObject*>& tops) {
  // Hooks first (disable) while everything is still in place, then the
  // references to what goes are cleared, then it is marked and freed.
  std::vector<SceneObject*> outerDying;
  outerDying.swap(dying_);
  dying_ = tops;
  for (SceneObject* top : tops) disableTree(*top);
  // The hooks may have moved one top under another: free each subtree once.
  std::vector<SceneObject*> roots;
  for (SceneObject* top : tops) {
    bool inside = false;
    for (SceneObject* p = top->parent(); p && !inside; p = p->parent())
      inside = std::find(tops.begin(), tops.end(), p) != tops.end();
    if (!inside && std::find(roots.begin(), roots.end(), top) == roots.end()) roots.push_back(top);
  }
  GoneObjects gone;
  std::function<void(SceneObject&)> mark = [&](SceneObject& o) {
    gone.insert(&o);
    o.markDestroyed();
    for (const auto& c : o.components()) {
      c->destroyed = true;
      releaseSlot(*c);
    }
    for (const auto& ch : o.children()) mark(*ch);
  };
  for (SceneObject* r : roots) mark(*r);
  dying_.swap(outerDying);
  forgetReferences(gone);
  liveDirty_ = true;
  auto removeFrom = [](std::vector<Component*>& v) {
    v.erase(std::remove_if(v.begin(), v.end(), [](Component* c) { return c->destroyed; }), v.end());
  };
  removeFrom(pendingStarts_);
  for (SceneObject* r : roots) {
    if (SceneObject* p = r->parent()) {
      p->releaseChild(r);  // unique_ptr dies here
    } else {
      kept_.erase(r);
      auto it = std::find_if(roots_.begin(), roots_.end(), [&](const auto& o) { return o.get() == r; });
      if (it != roots_.end()) roots_.erase(it);
    }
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

namespace {

// The first active object tagged `tag` at or under `o`, depth first. A plain
// function, not a std::function: the presenter asks for the main camera
// every frame, over a level's thousands of objects.
SceneObject* firstWithTag(SceneObject& o, std::string_view tag) {
  if (!o.activeSelf() || o.isDestroyed()) return nullptr;
  if (o.tag() == tag) return &o;
  for (const auto& ch : o.children())
    if (SceneObject* f = firstWithTag(*ch, tag)) return f;
  return nullptr;
}

}  // namespace

SceneObject* Engine::findWithTag(std::string_view tag) {
  for (const auto& r : roots_)
    if (SceneObject* f = firstWithTag(*r, tag)) return f;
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

// The presenter asks every frame, and the search walks a level's thousands
// of objects (2 % of the main thread in level 1). Objects that come, go or
// are switched on or off mark the live list dirty, so the answer stands
// while the list is clean and of the version it was found in.
SceneObject* Engine::mainCamera() {
  if (!liveDirty_ && cameraVersion_ == liveVersion_ && (!camera_ || !cameraLife_.expired())) return camera_;
  camera_ = findWithTag("MainCamera");
  cameraLife_ = camera_ ? camera_->lifeToken() : std::weak_ptr<const int>{};
  // Found while the list is dirty, it is not kept: the list's next version
  // may differ.
  cameraVersion_ = liveDirty_ ? kNoCamera : liveVersion_;
  return camera_;
}

// ---------------------------------------------------------- scene load --

std::string Engine::readSceneSource(const std::string& name, std::string& fileLabel) {
  // The name may come from the command line: quoted as an excerpt.
  fileLabel = excerpt(name) + ".json";
  auto it = sources_.find(name);
  if (it != sources_.end()) return it->second;
  // Scene names are plain names: no folders, no way out of content/scenes.
  bool plain = !name.empty() && name.find_first_of("/\\") == std::string::npos && name != "." && name != "..";
  if (!plain) throw SceneError("scene " + fileLabel + ": not a scene name");
  std::string path = contentDir_ + "/scenes/" + name + ".json";
  std::string text, why;
  if (readCappedFile(path, kMaxSceneBytes, text, why) != FileRead::Ok)
    throw SceneError("scene " + fileLabel + ": cannot read " + excerpt(path, 256) + ": " + why);
  return text;
}

void Engine::addSceneDocument(const std::string& name, nlohmann::json doc) { documents_[name] = std::move(doc); }

void Engine::removeSceneSource(const std::string& name) {
  sources_.erase(name);
  documents_.erase(name);
}

void Engine::loadSceneNow(const std::string& name) {
  std::string label = name + ".json";
  auto document = documents_.find(name);
  std::string text = document == documents_.end() ? readSceneSource(name, label) : std::string();
  std::vector<std::unique_ptr<SceneObject>> objects;
  ++holdRefresh_;
  try {
    SceneLoader loader(types_, *this);
    // References may also name objects kept from earlier scenes.
    std::vector<SceneObject*> keptTops;
    for (const auto& r : roots_)
      if (kept_.count(r.get())) keptTops.push_back(r.get());
    objects = document == documents_.end() ? loader.load(label, text, keptTops)
                                           : loader.load(label, document->second, keptTops);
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
  if (!old.empty()) destroyNow(old);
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
    // The first event of a behaviour activated in this physics step comes
    // after its start, like everything else.
    ensureStarted(*c);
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
