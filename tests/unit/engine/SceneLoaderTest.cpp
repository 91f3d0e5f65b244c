/*
 * Feeds JSON scenes to the loader and checks either the fields that come out or the exact error
 * text. Kinds supplies the field types, the operations and a validity check that the scenes
 * exercise. Bad scenes are mostly registered as a source and loaded with loadSceneNow, which
 * throws SceneError straight to the test; loadScene instead waits for the frame and logs the
 * failure. Either way the scene already running stays in place. The last tests cover button
 * bindings and components that the scene disables.
 */
#include <gtest/gtest.h>

#include "engine/SceneLoader.h"
#include "platform/Render.h"
#include "platform/Ui.h"
#include "support/Recorder.h"
#include "support/TestWorld.h"

namespace snow::test {
namespace {

// A behaviour with one field of every kind the loader reads.
struct Kinds : Behaviour {
  // The names registered here are the keys a scene may use in a Kinds component; another key is
  // refused with "Kinds has no such field".
  static void describe(TypeBuilder<Kinds>& t) {
    t.field("i", &Kinds::i).field("f", &Kinds::f).field("b", &Kinds::b).field("s", &Kinds::s);
    t.field("v", &Kinds::v).field("obj", &Kinds::obj).field("objs", &Kinds::objs);
    t.field("text", &Kinds::text).field("mat", &Kinds::mat);
    // The signature decides what a button binding must supply: hit takes nothing, while a binding
    // to take without an int "arg" fails the load.
    t.op("hit", &Kinds::hit).op("take", &Kinds::take);
    // An empty string means the component is valid. Other text fails the load and is appended to
    // the object path and type name, as in "object /A: Kinds: i must not be negative".
    t.check([](const Kinds& k) { return k.i < 0 ? std::string("i must not be negative") : std::string(); });
  }
  void hit() { ++hits; }
  void take(int n) { taken += n; }
  int i = 0;
  float f = 0;
  bool b = false;
  std::string s;
  Vec3 v{0.0f};
  SceneObject* obj = nullptr;
  std::vector<SceneObject*> objs;
  Text* text = nullptr;
  MaterialRef mat;
  int hits = 0;
  int taken = 0;
};

// Text, Button and EventRelay appear in the scenes below without being added here, so the world
// has them already.
void registerKinds(TypeRegistry& t) {
  t.add<Kinds>("Kinds");
  registerRecorder(t);
}

TEST(SceneLoaderTest, ReadsEveryFieldKindAndResolvesReferencesAnywhereInTheScene) {
  TestWorld w(registerKinds);
  w.loadJson("S", R"({
    "materials": {"red": {"color": [1, 0, 0, 1]}},
    "objects": [
      {"name": "K", "position": [1, 2, 3], "rotation": [0, 90, 0],
       "components": [{"type": "Kinds", "i": 4, "f": 2.5, "b": true, "s": "hi", "v": [1, 2, 3],
                       "obj": "/Later/Child", "objs": ["/Later", "/Later/Child"], "text": "/Later/Child",
                       "mat": "red"}]},
      {"name": "Later", "children": [{"name": "Child", "components": [{"type": "Text", "text": "x"}]}]}
    ]})");
  auto& k = w.get<Kinds>("/K");
  EXPECT_EQ(k.i, 4);
  EXPECT_FLOAT_EQ(k.f, 2.5f);
  EXPECT_TRUE(k.b);
  EXPECT_EQ(k.s, "hi");
  EXPECT_EQ(k.v, Vec3(1, 2, 3));
  // K comes before Later in the scene, so its paths can only be resolved once the objects after it
  // exist.
  EXPECT_EQ(k.obj, &w.at("/Later/Child"));
  ASSERT_EQ(k.objs.size(), 2u);
  EXPECT_EQ(k.objs[0], &w.at("/Later"));
  // A field of component type is also written as an object path. The loader picks the component of
  // the field's type on that object and fails the load if there is none.
  EXPECT_EQ(k.text, w.at("/Later/Child").getComponent<Text>());
  // The scene names the material by its key under "materials". The assert stops the test before
  // the next line would follow an empty reference.
  ASSERT_TRUE(k.mat);
  EXPECT_EQ(k.mat->color, Vec4(1, 0, 0, 1));
  EXPECT_NEAR(w.at("/K").eulerAngles().y, 90.0f, 1e-3f);
}

TEST(SceneLoaderTest, BadScenesFailWithOneMessageNamingFileObjectAndField) {
  struct Case {
    const char* json;
    const char* message;
  };
  // Some values are valid JSON yet do not fit the field. 4294967296 is 2^32, which would turn into
  // 0 if cut to 32 bits, and 1e300 fits a double but not a float, whose largest value is about
  // 3.4e38. Two top-level objects named A are refused because the path /A would then mean either
  // of them.
  const Case cases[] = {
      {R"({"objects": [{"name": "A", "components": [{"type": "Kinds", "obj": "/Nowhere"}]}]})",
       "scene Bad.json: object /A: field obj: no object at path /Nowhere"},
      {R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Nope"}]}]}]})",
       "scene Bad.json: object /A/B: field components: unknown component type Nope"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Kinds", "nope": 1}]}]})",
       "scene Bad.json: object /A: field nope: Kinds has no such field"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Kinds", "i": "four"}]}]})",
       "scene Bad.json: object /A: field i: expected an integer"},
      {R"({"objects": [{"name": "A", "tag": "Plyer"}]})",
       "scene Bad.json: object /A: field tag: unknown tag Plyer (declare it under \"tags\")"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Kinds", "text": "/A"}]}]})",
       "scene Bad.json: object /A: field text: object /A has no component of the field's type"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Kinds", "i": -1}]}]})",
       "scene Bad.json: object /A: Kinds: i must not be negative"},
      {R"({"objects": [{"name": "A"}, {"name": "A"}]})",
       "scene Bad.json: object /A: another top-level object has this name"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Button", "onClick": [
            {"target": "/A", "type": "Kinds", "op": "hit"}]}]}]})",
       "scene Bad.json: object /A: field onClick: element 0: object /A has no component Kinds"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Kinds"}, {"type": "Button", "onClick": [
            {"target": "/A", "type": "Kinds", "op": "take"}]}]}]})",
       "scene Bad.json: object /A: field onClick: element 0: operation take needs an int argument"},
      {R"({"objects": [{"name": "A", "colour": 1}]})", "scene Bad.json: object /A: field colour: unknown key"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Kinds", "i": 4294967296}]}]})",
       "scene Bad.json: object /A: field i: integer out of range"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Kinds", "v": [1, 1e300, 0]}]}]})",
       "scene Bad.json: object /A: field v: expected [x, y, z] of numbers"},
      {R"({"objects": [{"name": "A", "components": [{"type": "EventRelay", "event": "hit"}]}]})",
       "scene Bad.json: object /A: EventRelay: field event: no event named hit (particleCollision, triggerEnter, "
       "triggerExit or contactBegin)"},
  };
  for (const Case& c : cases) {
    // A new world for each case keeps one failed load from influencing the next.
    TestWorld w(registerKinds);
    w.engine().addSceneSource("Bad", c.json);
    try {
      w.engine().loadSceneNow("Bad");
      // Records the failure without leaving the test, so the remaining cases still run.
      ADD_FAILURE() << "loaded: " << c.json;
    } catch (const SceneError& e) {
      // The whole message is compared, so a change to the loader's wording has to be made in the
      // table too.
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

TEST(SceneLoaderTest, TruncatedJsonNamesTheFileAndLeavesTheCurrentSceneAsItWas) {
  TestWorld w(registerKinds);
  w.loadJson("Good", R"({"objects": [{"name": "Keep", "components": [{"type": "Recorder"}]}]})");
  // The text ends in the middle of an object, after a key and before its value.
  w.engine().addSceneSource("Bad", R"({"objects": [{"name": )");
  try {
    w.engine().loadSceneNow("Bad");
    FAIL();
  } catch (const SceneError& e) {
    // Only the start of the message is fixed; the detail that follows it may vary.
    EXPECT_EQ(std::string(e.what()).rfind("scene Bad.json: not valid JSON", 0), 0u) << e.what();
  }
  EXPECT_EQ(w.engine().activeSceneName(), "Good");
  EXPECT_NE(w.engine().findByPath("/Keep"), nullptr);
  w.step(3);  // the half-built scene left nothing behind that a frame could trip over
}

TEST(SceneLoaderTest, ANumberTooLargeForJsonIsAnErrorNotACrash) {
  TestWorld w(registerKinds);
  // The exponent alone exceeds a 32-bit integer and the value is far beyond the range of a double.
  // The failure must still arrive as SceneError, since another exception type would fail the test.
  w.engine().addSceneSource("Bad", "4444444454444444444444e42222222222");
  EXPECT_THROW(w.engine().loadSceneNow("Bad"), SceneError);
}

TEST(SceneLoaderTest, ARequestedLoadOfABadSceneIsLoggedAndTheGameGoesOn) {
  TestWorld w(registerKinds);
  w.loadJson("Good", R"({"objects": [{"name": "Keep"}]})");
  // No source is registered under this name, so the load fails at reading the file. The request
  // itself does not throw; the error reaches the log during the step.
  w.engine().loadScene("Missing");
  w.step();
  EXPECT_EQ(w.engine().activeSceneName(), "Good");
  // Calling back() on an empty list is undefined, so the test has to stop here if nothing was
  // logged.
  ASSERT_FALSE(w.log().lines().empty());
  EXPECT_EQ(w.log().lines().back().rfind("error: scene Missing.json: cannot read ", 0), 0u);
}

TEST(SceneLoaderTest, SceneNamesCannotLeaveTheScenesFolder) {
  TestWorld w(registerKinds);
  // One name climbs with dot-dot and the other is an absolute path. Both end in the exception type
  // that a bad scene gives, so a caller needs just one handler.
  EXPECT_THROW(w.engine().loadSceneNow("../secrets"), SceneError);
  EXPECT_THROW(w.engine().loadSceneNow("/etc/passwd"), SceneError);
}

TEST(SceneLoaderTest, ButtonBindingsCallTheirOperationWithTheArgumentOnlyWhileInteractable) {
  TestWorld w(registerKinds);
  w.loadJson("S", R"({"objects": [{"name": "A", "components": [{"type": "Kinds"},
    {"type": "Button", "onClick": [{"target": "/A", "type": "Kinds", "op": "take", "arg": 3},
                                   {"target": "/A", "type": "Kinds", "op": "hit"}]}]}]})");
  auto& k = w.get<Kinds>("/A");
  auto& b = w.get<Button>("/A");
  EXPECT_TRUE(b.click());
  // The bindings run inside click, with no step needed: take receives the 3 from "arg", and hit is
  // called without an argument.
  EXPECT_EQ(k.taken, 3);
  EXPECT_EQ(k.hits, 1);
  b.setInteractable(false);
  // The return value tells whether the click was accepted. A refused click runs none of the
  // bindings, so hits stays at 1.
  EXPECT_FALSE(b.click());
  EXPECT_EQ(k.hits, 1);
}

TEST(SceneLoaderTest, ComponentsStartDisabledWhenTheSceneSaysSo) {
  // This test has no fixture to empty the shared journal, so it does so itself before the world
  // can write to it.
  journal().clear();
  TestWorld w(registerKinds);
  w.loadJson("S", R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "enabled": false}]}]})");
  w.step();
  // Created (its object is active) but never enabled or started.
  EXPECT_EQ(journal(), (std::vector<std::string>{"create:A"}));
  // Enabling runs the enable hook, and the start follows in the next step. The journal is not
  // cleared in between, so create:A keeps index 0 and the new lines are read from index 1.
  w.get<Recorder>("/A").setEnabled(true);
  w.step();
  EXPECT_EQ(journal()[1], "enable:A");
  EXPECT_EQ(journal()[2], "start:A");
}

}  // namespace
}  // namespace snow::test
