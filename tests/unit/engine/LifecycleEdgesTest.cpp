// The lifecycle at its edges: destroys that meet in one frame, hooks that
// move, hide or destroy objects while the engine walks them, references to
// objects that go, and what comes before a behaviour's start. Each case is
// a tiny scene and a frame or two; the order journal (or, for the memory
// faults, the sanitizer tree of the test command) tells right from wrong.
#include <gtest/gtest.h>

#include <functional>

#include "platform/Ui.h"
#include "support/Recorder.h"
#include "support/TestWorld.h"

namespace snow::test {
namespace {

// A recorder whose hooks can also act: each `when...` runs after the hook
// has written its journal line.
class Hooks : public Recorder {
 public:
  static void describe(TypeBuilder<Hooks>& t) {
    t.field("label", &Hooks::label);
    t.op("ping", &Hooks::ping);
  }
  void onEnable() override {
    Recorder::onEnable();
    if (whenEnabled) whenEnabled(*this);
  }
  void onDisable() override {
    Recorder::onDisable();
    if (whenDisabled) whenDisabled(*this);
  }
  void start() override {
    Recorder::start();
    if (whenStarted) whenStarted(*this);
  }
  void update() override {
    Recorder::update();
    if (whenUpdated) whenUpdated(*this);
  }
  void onTriggerEnter(SceneObject&) override {
    note("trigger");
    if (whenTriggered) whenTriggered(*this);
  }
  void onContactBegin(SceneObject&) override { note("contact"); }
  void onJointBreak(float) override { note("joint"); }
  std::function<void(Hooks&)> whenEnabled, whenDisabled, whenStarted, whenUpdated, whenTriggered;
};

// Holds scene-set references of each kind a field can have.
class Holder : public Behaviour {
 public:
  static void describe(TypeBuilder<Holder>& t) {
    t.field("object", &Holder::object).field("recorder", &Holder::recorder).field("list", &Holder::list);
  }
  SceneObject* object = nullptr;
  Recorder* recorder = nullptr;
  std::vector<SceneObject*> list;
};

void registerTypes(TypeRegistry& t) {
  registerRecorder(t);
  t.add<Hooks>("Hooks");
  t.add<Holder>("Holder");
}

using Journal = std::vector<std::string>;

size_t countOf(const std::string& line) { return std::count(journal().begin(), journal().end(), line); }

void quiet(SceneObject& o) {
  for (const auto& c : o.components())
    if (auto* r = dynamic_cast<Recorder*>(c.get())) r->logFrames = false;
  for (const auto& ch : o.children()) quiet(*ch);
}

// Loads a quiet scene: no per-frame lines, so journals show only the hooks.
void loadQuiet(TestWorld& w, const std::string& json) {
  w.loadJson("S", json);
  for (const auto& r : w.engine().roots()) quiet(*r);
}

class LifecycleEdgesTest : public ::testing::Test {
 protected:
  void SetUp() override { journal().clear(); }
  void load(const std::string& json) { loadQuiet(w, json); }
  Hooks& hooks(const std::string& path) { return w.get<Hooks>(path); }
  TestWorld w{registerTypes};
};

const char* kFamily = R"({"objects": [
  {"name": "P", "components": [{"type": "Hooks"}], "children": [
    {"name": "A", "components": [{"type": "Hooks"}], "children": [
      {"name": "G", "components": [{"type": "Hooks"}]}]},
    {"name": "B", "components": [{"type": "Hooks"}]},
    {"name": "C", "components": [{"type": "Hooks"}]}]},
  {"name": "Outside", "components": [{"type": "Hooks"}]}]})";

// An object and its descendants destroyed in one frame, in either order or
// from each other's disable hooks: each disable hook runs once, all of them
// go, and the destroy pass never reads an object freed with its parent.
TEST_F(LifecycleEdgesTest, AnObjectAndItsDescendantsDestroyedInOneFrameGoTogether) {
  struct Case {
    const char* name;
    std::function<void(TestWorld&)> act;
  };
  const Case cases[] = {
      {"parent, then child", [](TestWorld& t) {
         t.engine().destroy(t.at("/P"));
         t.engine().destroy(t.at("/P/A"));
         t.engine().destroy(t.at("/P/A/G"));
       }},
      {"grandchild, then parent", [](TestWorld& t) {
         t.engine().destroy(t.at("/P/A/G"));
         t.engine().destroy(t.at("/P"));
       }},
      {"child from the parent's disable hook", [](TestWorld& t) {
         SceneObject* a = &t.at("/P/A");
         t.get<Hooks>("/P").whenDisabled = [a](Hooks& h) { h.world().destroy(*a); };
         t.engine().destroy(t.at("/P"));
       }},
      {"parent from a grandchild's disable hook", [](TestWorld& t) {
         SceneObject* p = &t.at("/P");
         t.get<Hooks>("/P/A/G").whenDisabled = [p](Hooks& h) { h.world().destroy(*p); };
         t.engine().destroy(t.at("/P/A"));
       }},
      {"sibling from a child's disable hook", [](TestWorld& t) {
         SceneObject* c = &t.at("/P/C");
         t.get<Hooks>("/P/A").whenDisabled = [c](Hooks& h) { h.world().destroy(*c); };
         t.engine().destroy(t.at("/P"));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestWorld cw{registerTypes};
    loadQuiet(cw, kFamily);
    cw.step();
    journal().clear();
    c.act(cw);
    cw.step();
    for (const char* path : {"/P", "/P/A", "/P/A/G", "/P/B", "/P/C"})
      EXPECT_EQ(cw.engine().findByPath(path), nullptr) << path;
    for (const char* who : {"P", "A", "G", "B", "C"}) EXPECT_EQ(countOf(std::string("disable:") + who), 1u) << who;
    ASSERT_NE(cw.engine().findByPath("/Outside"), nullptr);
    EXPECT_TRUE(cw.get<Hooks>("/Outside").isLive());
    cw.step();
  }
}

// The disable hooks of a destroy may move objects: one moved out of the
// dying subtree stays (live, its hooks untouched); one moved in goes with
// it (disabled first). The destroy walks its children from a snapshot.
TEST_F(LifecycleEdgesTest, ADisableHookThatMovesObjectsDuringADestroyMovesThemSafely) {
  load(kFamily);
  w.step();
  SceneObject* b = &w.at("/P/B");
  SceneObject* outside = &w.at("/Outside");
  hooks("/P/A").whenDisabled = [b, outside](Hooks& h) {
    b->setParent(nullptr);
    outside->setParent(&h.object());
  };
  journal().clear();
  w.engine().destroy(w.at("/P"));
  w.step();
  EXPECT_EQ(journal(), (Journal{"disable:P", "disable:A", "disable:Outside", "disable:G", "disable:C"}));
  EXPECT_EQ(w.engine().findByPath("/P"), nullptr);
  EXPECT_EQ(w.engine().findByPath("/Outside"), nullptr);
  ASSERT_EQ(w.engine().findByPath("/B"), b);
  EXPECT_TRUE(hooks("/B").isLive());
  hooks("/B").logFrames = true;
  journal().clear();
  w.step();
  EXPECT_EQ(journal(), (Journal{"update:B", "late:B"}));
}

// Scene-set references outlive their targets safely: a button bound to a
// destroyed object does nothing when pressed, and object, component and
// array fields that named it read null (arrays keep their length).
TEST_F(LifecycleEdgesTest, ReferencesSetByTheSceneReadNullOnceTheirTargetIsDestroyed) {
  load(R"({"objects": [
    {"name": "T", "components": [{"type": "Recorder"}]},
    {"name": "Keep", "components": [{"type": "Recorder"}]},
    {"name": "Btn", "components": [{"type": "Button", "onClick": [
      {"target": "/T", "type": "Recorder", "op": "ping"},
      {"target": "/Keep", "type": "Recorder", "op": "ping"}]}]},
    {"name": "H", "components": [{"type": "Holder", "object": "/T", "recorder": "/T",
      "list": ["/Keep", "/T", "/Keep"]}]}]})");
  w.step();
  auto& button = w.get<Button>("/Btn");
  auto& holder = w.get<Holder>("/H");
  SceneObject* keep = &w.at("/Keep");
  w.engine().destroy(w.at("/T"));
  journal().clear();
  // In the frame of the destroy the object is still there (it goes at the
  // end of the frame); pressed after that, only the live target is called.
  EXPECT_TRUE(button.click());
  w.step();
  EXPECT_TRUE(button.click());
  w.step();
  EXPECT_TRUE(button.click());
  EXPECT_EQ(journal(), (Journal{"ping:T", "ping:Keep", "disable:T", "ping:Keep", "ping:Keep"}));
  EXPECT_EQ(holder.object, nullptr);
  EXPECT_EQ(holder.recorder, nullptr);
  EXPECT_EQ(holder.list, (std::vector<SceneObject*>{keep, nullptr, keep}));
}

// An object kept across loads that names an object of the old scene: the
// load frees the old scene, and the reference reads null.
TEST_F(LifecycleEdgesTest, AKeptObjectsReferenceIntoTheOldSceneReadsNullAfterALoad) {
  load(R"({"objects": [{"name": "T"}, {"name": "H", "components": [{"type": "Holder", "object": "/T"}]}]})");
  w.engine().keepOnLoad(w.at("/H"));
  w.step();
  w.loadJson("Next", R"({"objects": [{"name": "T"}]})");
  EXPECT_EQ(w.get<Holder>("/H").object, nullptr);
}

// An enable hook that switches its own object off: the components after it
// do not come to life on the inactive object, and when it is switched on
// again each gets its created and enable hooks then.
TEST_F(LifecycleEdgesTest, AnEnableHookThatHidesItsObjectLeavesTheOtherComponentsAsleep) {
  load(R"({"objects": [{"name": "O", "active": false, "components": [
    {"type": "Hooks", "label": "X"}, {"type": "Recorder", "label": "Y"}]}]})");
  SceneObject& o = w.at("/O");
  auto* x = dynamic_cast<Hooks*>(o.components()[0].get());
  auto* y = dynamic_cast<Recorder*>(o.components()[1].get());
  bool hideOnce = true;
  x->whenEnabled = [&hideOnce](Hooks& h) {
    if (hideOnce) h.object().setActive(false);
    hideOnce = false;
  };
  o.setActive(true);
  EXPECT_EQ(journal(), (Journal{"create:X", "enable:X", "disable:X"}));
  EXPECT_FALSE(o.activeSelf());
  EXPECT_FALSE(y->isLive());
  journal().clear();
  o.setActive(true);
  EXPECT_EQ(journal(), (Journal{"enable:X", "create:Y", "enable:Y"}));
  EXPECT_TRUE(x->isLive());
  EXPECT_TRUE(y->isLive());
}

// The rule for the update step: it walks the components that were live and
// started when it began, and each gets its update if it is live when its
// turn comes. Switched off and on again before its turn, it still gets it;
// after its turn, it does not get a second one.
TEST_F(LifecycleEdgesTest, AComponentSwitchedOffAndOnBeforeItsTurnStillGetsItsUpdate) {
  load(R"({"objects": [{"name": "A", "components": [{"type": "Hooks"}]},
                       {"name": "B", "components": [{"type": "Hooks"}]}]})");
  w.step();
  auto& a = hooks("/A");
  auto& b = hooks("/B");
  a.logFrames = b.logFrames = true;
  auto blink = [](Hooks& other) {
    other.object().setActive(false);
    other.object().setActive(true);
  };
  a.whenUpdated = [&](Hooks&) { blink(b); };
  b.whenUpdated = [&](Hooks&) { blink(a); };
  journal().clear();
  w.step();
  EXPECT_EQ(journal(), (Journal{"update:A", "disable:B", "enable:B", "update:B", "disable:A", "enable:A",
                                "late:A", "late:B"}));
}

// Start comes first: a physics callback or a delayed call that reaches a
// behaviour in its first frame (after a load, or after it was activated by
// an earlier callback of the same physics step) comes after its start.
TEST_F(LifecycleEdgesTest, PhysicsCallbacksAndDelayedCallsComeAfterTheStart) {
  struct Case {
    const char* name;
    Journal expected;
  };
  const Case cases[] = {
      {"trigger", {"start:R", "trigger:R"}},
      {"contact", {"start:R", "contact:R"}},
      {"joint", {"start:R", "joint:R"}},
      {"call", {"start:R", "ping:R"}},
      {"activated by a trigger", {"start:R", "create:Late", "enable:Late", "trigger:R", "start:Late", "trigger:Late"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestWorld cw{registerTypes};
    std::string kind = c.name;
    loadQuiet(cw, R"({"objects": [{"name": "R", "components": [{"type": "Hooks"}]},
                                  {"name": "Late", "active": false, "components": [{"type": "Hooks"}]}]})");
    if (kind == "call") cw.get<Hooks>("/R").invoke("ping", 0.0f);
    SceneObject* r = &cw.at("/R");
    SceneObject* late = &cw.at("/Late");
    Engine& e = cw.engine();
    e.physicsStep = [&e, r, late, kind](double) {
      if (kind == "trigger") e.raiseTriggerEnter(*r, *late);
      if (kind == "contact") e.raiseContactBegin(*r, *late);
      if (kind == "joint") e.raiseJointBreak(*r, 5.0f);
      if (kind == "activated by a trigger") {
        late->setActive(true);
        e.raiseTriggerEnter(*r, *late);
        e.raiseTriggerEnter(*late, *r);
      }
    };
    journal().clear();
    cw.step();
    e.physicsStep = nullptr;
    EXPECT_EQ(journal(), c.expected);
  }
}

// At time scale 0 delayed calls stop, a call with no delay too; it runs in
// the first frame after the game is unfrozen.
TEST_F(LifecycleEdgesTest, AZeroDelayCallScheduledWhileFrozenWaitsForTheThaw) {
  load(R"({"objects": [{"name": "R", "components": [{"type": "Recorder"}]}]})");
  w.step();
  w.engine().clock().setTimeScale(0.0);
  w.get<Recorder>("/R").invoke("ping", 0.0f);
  journal().clear();
  w.step(5);
  EXPECT_TRUE(journal().empty());
  w.engine().clock().setTimeScale(1.0);
  w.step();
  EXPECT_EQ(journal(), Journal{"ping:R"});
}

// A call that a trigger schedules (with no delay) fires no earlier than the
// next frame, as the frame function says.
TEST_F(LifecycleEdgesTest, ACallATriggerSchedulesFiresInTheNextFrame) {
  load(R"({"objects": [{"name": "R", "components": [{"type": "Hooks"}]}]})");
  w.step();
  SceneObject* r = &w.at("/R");
  hooks("/R").whenTriggered = [](Hooks& h) { h.invoke("ping", 0.0f); };
  Engine& e = w.engine();
  bool once = true;
  e.physicsStep = [&](double) {
    journal().push_back("physics");
    if (once) e.raiseTriggerEnter(*r, *r);
    once = false;
  };
  journal().clear();
  w.step(2);
  e.physicsStep = nullptr;
  EXPECT_EQ(journal(), (Journal{"physics", "trigger:R", "physics", "ping:R"}));
}

// The main camera is the first active object tagged so, asked for every
// frame: it follows cameras switched off and on, destroyed and loaded, from
// the very next question, also while a hook step walks the objects.
TEST_F(LifecycleEdgesTest, TheMainCameraFollowsCamerasSwitchedOffDestroyedAndLoaded) {
  load(R"({"objects": [
    {"name": "A", "tag": "MainCamera", "components": [{"type": "Hooks"}]},
    {"name": "B", "tag": "MainCamera", "components": [{"type": "Hooks"}]},
    {"name": "H", "components": [{"type": "Hooks"}]}]})");
  w.step();
  Engine& e = w.engine();
  SceneObject* a = &w.at("/A");
  SceneObject* b = &w.at("/B");
  EXPECT_EQ(e.mainCamera(), a);
  EXPECT_EQ(e.mainCamera(), a);
  a->setActive(false);
  EXPECT_EQ(e.mainCamera(), b);
  w.step();
  EXPECT_EQ(e.mainCamera(), b);
  a->setActive(true);
  EXPECT_EQ(e.mainCamera(), a);
  w.step();
  // Within a frame's updates: what a hook switches off is gone for the next hook.
  SceneObject* seen = nullptr;
  hooks("/H").whenUpdated = [&](Hooks& h) {
    h.world().findByPath("/A")->setActive(false);
    seen = h.world().mainCamera();
  };
  w.step();
  EXPECT_EQ(seen, b);
  hooks("/H").whenUpdated = nullptr;
  e.destroy(*b);
  w.step();
  EXPECT_EQ(e.mainCamera(), nullptr);
  loadQuiet(w, R"({"objects": [{"name": "C", "tag": "MainCamera", "components": [{"type": "Hooks"}]}]})");
  EXPECT_EQ(e.mainCamera(), &w.at("/C"));
  w.step();
  EXPECT_EQ(e.mainCamera(), &w.at("/C"));
}

}  // namespace
}  // namespace snow::test
