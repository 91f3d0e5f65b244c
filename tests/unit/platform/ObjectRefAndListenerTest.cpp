// Weak object references (a camera's target that is destroyed) and the
// audio listener's hold on what is heard.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/Audio.h"
#include "platform/ObjectRef.h"
#include "support/TestWorld.h"

namespace snow::test {
namespace {

TEST(ObjectRefTest, IsNullOnceTheObjectIsDestroyedOrFreed) {
  TestWorld w;
  w.loadJson("S", R"({"objects": [{"name": "A"}, {"name": "B", "children": [{"name": "C"}]}]})");
  // The references are made from plain pointers and never told about the destruction, so they have
  // to find out when they are asked.
  ObjectRef a = &w.at("/A");
  ObjectRef c = &w.at("/B/C");
  ObjectRef none;
  EXPECT_EQ(a.get(), &w.at("/A"));
  EXPECT_FALSE(none);
  // Only B is destroyed by name; C goes with it as its child.
  w.engine().destroy(w.at("/B"));
  EXPECT_TRUE(c) << "destroy takes effect at the end of the frame";
  w.step();
  EXPECT_FALSE(c);
  // Loading another scene frees A without any destroy call, and the reference has to notice that
  // too.
  w.loadJson("T", R"({"objects": []})");
  EXPECT_FALSE(a);
  EXPECT_EQ(a.get(), nullptr);
}

TEST(AudioListenerTest, SoundIsHeardOnlyWhileALiveListenerExists) {
  TestWorld w;
  w.loadJson("S", R"({"objects": [
    {"name": "Ears", "components": [{"type": "AudioListener"}]},
    {"name": "Click", "components": [{"type": "AudioSource"}]}]})");
  AudioSource& click = w.get<AudioSource>("/Click");
  auto& ears = w.get<AudioListener>("/Ears");
  struct Case {
    const char* name;
    std::function<void()> change;
    bool audible;
  };
  // The cases share one world and run in order, each starting from what the one before left:
  // "enabled again" only means something after "disabled".
  const Case cases[] = {
      {"enabled listener", [] {}, true},
      {"listener disabled (paused game)", [&] { ears.setEnabled(false); }, false},
      {"listener enabled again", [&] { ears.setEnabled(true); }, true},
      {"listener's object hidden", [&] { w.at("/Ears").setActive(false); }, false},
      {"listener's object shown", [&] { w.at("/Ears").setActive(true); }, true},
      {"scene without a listener", [&] { w.loadJson("T", R"({"objects": [{"name": "Click", "components": [{"type": "AudioSource"}]}]})"); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.change();
    EXPECT_EQ(w.audio().audible(), c.audible);
    // The count keeps growing across the cases, so each one compares with the value just before
    // its own play.
    int heard = w.audio().heardPlays;
    // The last case replaces the scene and its objects, so the click reference from the first
    // scene must not be used there; the source is looked up again.
    AudioSource& source = c.name == std::string("scene without a listener") ? w.get<AudioSource>("/Click") : click;
    source.play();
    EXPECT_EQ(w.audio().heardPlays, heard + (c.audible ? 1 : 0));
  }
}

}  // namespace
}  // namespace snow::test
