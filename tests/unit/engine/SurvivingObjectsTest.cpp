// Objects kept across scene loads: a new scene may bring an object with a
// kept object's name (the music object of the main menu), and an object
// destroyed by its own created hook is gone before anything of it is
// enabled or started.
#include <gtest/gtest.h>

#include "engine/SceneLoader.h"
#include "support/Recorder.h"
#include "support/TestWorld.h"

namespace snow::test {
namespace {

// Destroys its object when it is created while another one is kept.
struct OnlyOne : Behaviour {
  static void describe(TypeBuilder<OnlyOne>&) {}
  void onCreate() override {
    if (kept && kept != this) {
      world().destroy(object());
      return;
    }
    kept = this;
    world().keepOnLoad(object());
  }
  ~OnlyOne() override {
    if (kept == this) kept = nullptr;
  }
  static inline OnlyOne* kept = nullptr;
};

void registerTypes(TypeRegistry& t) {
  t.add<OnlyOne>("OnlyOne");
  registerRecorder(t);
}

const char* kScene = R"({"objects": [
  {"name": "Music", "components": [{"type": "OnlyOne"}, {"type": "Recorder", "label": "music"}]},
  {"name": "Other", "components": [{"type": "Recorder", "label": "other"}]}]})";

TEST(SurvivingObjectsTest, ASceneMayReuseAKeptNameAndItsSelfDestroyingDuplicateNeverGoesLive) {
  TestWorld w(registerTypes);
  journal().clear();
  w.loadJson("Menu", kScene);
  w.step();
  SceneObject* first = &w.at("/Music");
  journal().clear();

  w.loadJson("Menu", kScene);
  // The old scene's object goes; the duplicate is created and nothing more.
  EXPECT_EQ(journal(), (std::vector<std::string>{"disable:other", "create:music", "create:other", "enable:other"}));
  journal().clear();
  w.step();
  EXPECT_EQ(journal(), (std::vector<std::string>{"start:other", "update:music", "update:other", "late:music",
                                                 "late:other"}));
  EXPECT_EQ(&w.at("/Music"), first);
  int musics = 0;
  for (const auto& r : w.engine().roots()) musics += r->name() == "Music";
  EXPECT_EQ(musics, 1);
}

TEST(SurvivingObjectsTest, TopLevelNamesStayUniqueWithinOneFile) {
  TestWorld w(registerTypes);
  EXPECT_THROW(w.loadJson("Bad", R"({"objects": [{"name": "A"}, {"name": "A"}]})"), SceneError);
}

}  // namespace
}  // namespace snow::test

namespace snow::test {
namespace {

// Moves its object into a new top-level container when created, as the
// camera-facing billboard does.
struct IntoContainer : Behaviour {
  static void describe(TypeBuilder<IntoContainer>&) {}
  void onCreate() override {
    SceneObject& box = world().createObject("GRP_" + object().name());
    object().setParent(&box);
  }
};

TEST(SurvivingObjectsTest, ACreatedHookThatMovesItsObjectEnablesNothingBeforeEveryCreatedHookHasRun) {
  TestWorld w([](TypeRegistry& t) {
    t.add<IntoContainer>("IntoContainer");
    registerRecorder(t);
  });
  journal().clear();
  w.loadJson("S", R"({"objects": [
    {"name": "A", "components": [{"type": "Recorder", "label": "a"}, {"type": "IntoContainer"}]},
    {"name": "B", "components": [{"type": "Recorder", "label": "b"}]}]})");
  // Both created hooks first; the enables follow (A now sits in its
  // container, at the end of the scene).
  ASSERT_EQ(journal().size(), 4u);
  EXPECT_EQ(journal()[0], "create:a");
  EXPECT_EQ(journal()[1], "create:b");
  EXPECT_EQ(std::count(journal().begin() + 2, journal().end(), "enable:a"), 1);
  EXPECT_EQ(std::count(journal().begin() + 2, journal().end(), "enable:b"), 1);
  EXPECT_NE(w.engine().findByPath("/GRP_A/A"), nullptr);
  w.step();
  EXPECT_EQ(std::count(journal().begin(), journal().end(), "update:a"), 1);
}

}  // namespace
}  // namespace snow::test
