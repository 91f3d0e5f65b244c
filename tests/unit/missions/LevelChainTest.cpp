// Each level's chain from its first trigger to the level's completion, on
// scaled time, in the full gameplay fixture: the real gameplay manager,
// level loader, dialog and arrows. One table row per level; one test body
// plays every row.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effects/MyLookAt.h"
#include "gameplay/DialogScript.h"
#include "MissionScene.h"
#include "platform/Ui.h"
#include "state/GameConstants.h"
#include "support/TestWorld.h"

namespace snow::test {
namespace {

enum class Do {
  Enter,        // `path` sees `other` enter its trigger
  Hits,         // the robot's fist enters `path` n times
  Water,        // n water particles hit `path`
  Wait,         // scaled seconds pass
  CloseDialog,  // the player closes the objective box
  Text,         // the objective box is up with this text
  On,           // `path` is active in the hierarchy
  Off,          // `path` is not active in the hierarchy
  Fading,       // the screen is darkening
  ArrowsAt,     // both arrows aim at `path` (after the next frame)
  HitCount,     // the shared count is n
  Done,         // the level is complete
  NotDone,      // the level is not complete yet
};

struct Step {
  Do what;
  std::string path{};
  std::string other{};
  int n = 0;
  double seconds = 0.0;
};

Step enter(std::string self) { return {Do::Enter, std::move(self), "/Truck"}; }
Step hits(std::string self, int n) { return {Do::Hits, std::move(self), "/Robot/Fist", n}; }
Step water(std::string self, int n) { return {Do::Water, std::move(self), "/Robot/Shower", n}; }
Step wait(double s) { return {Do::Wait, "", "", 0, s}; }
Step closeDialog() { return {Do::CloseDialog}; }
Step text(std::string t) { return {Do::Text, std::move(t)}; }
Step on(std::string p) { return {Do::On, std::move(p)}; }
Step off(std::string p) { return {Do::Off, std::move(p)}; }
Step fading() { return {Do::Fading}; }
Step arrowsAt(std::string p) { return {Do::ArrowsAt, std::move(p)}; }
Step hitCount(int n) { return {Do::HitCount, "", "", n}; }
Step done() { return {Do::Done}; }
Step notDone() { return {Do::NotDone}; }

struct LevelChain {
  int level;
  std::vector<Step> steps;
};

// The intro: fade at 3 s, play at 4.2 s with the level's objective up.
std::vector<Step> intro(const char* objective) {
  return {wait(4.3), text(objective), on("/Truck"), off("/Canvas"), closeDialog(), on("/Canvas")};
}

std::vector<Step> concat(std::vector<Step> a, const std::vector<Step>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Levels 1 and 2: checkpoint, goal point, one fire, the stretcher scene.
std::vector<Step> fireLevel(const std::string& root, const char* goalText) {
  return {
      enter(root + "/Checkpoint"),
      text("Avalanche has Blocked the Path, Transform Into Rescue Robot and Jump over the Ice Rocks!"),
      off(root + "/Checkpoint"), on(root + "/Goal"), off("/Canvas"), arrowsAt(root + "/Goal"), closeDialog(),
      enter(root + "/Goal"), text(goalText), off(root + "/Goal"), off("/Arrow"), off("/Arrow2"), closeDialog(),
      water(root + "/Fire", 100), on(root + "/Fire/Low"),
      water(root + "/Fire", 1), off(root + "/Fire/Low"), fading(),
      // Out of the fire: 2.5 s to the stretcher scene, 4 s more to the end.
      wait(2.4), off(root + "/Stretcher"),
      wait(0.2), on(root + "/Stretcher"), off("/Robot"), off("/Canvas"),
      wait(3.8), notDone(),
      wait(0.2), done()};
}

// Levels 3 and 4: six blows bring the building down, the goal point fades
// and 3 s later the stretcher scene plays; 5 s after that, the end.
std::vector<Step> batterLevel(const std::string& root) {
  return {
      enter(root + "/Checkpoint"),
      text("Transform into Robot and Attack the Building on Fire to Rescue the Civilian inside!"),
      on(root + "/Goal"), closeDialog(),
      hits(root + "/Building", 5), on(root + "/Building"), off(root + "/Stones"),
      hits(root + "/Building", 1), off(root + "/Building"), on(root + "/Stones"),
      enter(root + "/Goal"), off(root + "/Goal"), fading(),
      wait(2.9), off(root + "/Stretcher"),
      wait(0.2), on(root + "/Stretcher"), off("/Robot"), off("/Arrow"), off("/Arrow2"), off("/Canvas"),
      wait(4.8), notDone(),
      wait(0.2), done()};
}

std::vector<LevelChain> chains() {
  std::vector<LevelChain> all;
  all.push_back({1, concat(intro("In Avalanche Hutt is on fire, Extinguish the Fire to Rescue!"),
                           fireLevel("/Levels/L1", "Transform into reboot and extinguish the fire on hutt!"))});
  all.push_back({2, concat(concat(intro("An Avalanche has Caused an Accident, Extinguish the Fire to Rescue!"),
                                  {off("/Levels/L2/CutScene")}),
                           fireLevel("/Levels/L2", "Transform into reboot and extinguish the fire on accidental cars!"))});
  all.push_back({3, concat(intro("A Pharmacy is On Fire, Destroy the Pharmacy Using Robot and Save the Civilians inside"),
                           batterLevel("/Levels/L3"))});
  all.push_back({4, concat(intro("A City Shop is On Fire, Destroy the Shop Using Robot and Save the Civilians inside"),
                           batterLevel("/Levels/L4"))});

  // Level 5: the petrol pump's fire, its rescue, then the city shop's fire.
  all.push_back({5, concat(intro("Petrol Pump is on Fire, extinguish the fire ! then go to city shop to extinguish fire over there!"), {
      off("/Levels/L5/CutScene"),
      enter("/Levels/L5/Checkpoint"), text("Transform into reboot and extinguish the pump !"),
      off("/Levels/L5/Checkpoint"), off("/Arrow"), on("/Levels/L5/Pump"), closeDialog(),
      water("/Levels/L5/Pump", 101), fading(),
      wait(2.6), on("/Levels/L5/Stretcher1"), off("/Canvas"), off("/Levels/L5/SecondObj"),
      wait(3.8), off("/Levels/L5/SecondObj"),
      wait(0.2), on("/Levels/L5/SecondObj"), off("/Levels/L5/Stretcher1"), text("Now extinguish the city shop"),
      off("/Canvas"), on("/Arrow"), on("/Arrow2"), hitCount(0), arrowsAt("/Levels/L5/SecondObj/Goal"), closeDialog(),
      enter("/Levels/L5/SecondObj/Goal"), text("Transform into reboot and extinguish the shop !"),
      off("/Levels/L5/SecondObj/Goal"), off("/Arrow"), closeDialog(),
      water("/Levels/L5/SecondObj/Shop", 101), fading(),
      wait(2.6), on("/Levels/L5/Stretcher2"), off("/Robot"),
      wait(3.8), notDone(),
      wait(0.2), done()})});

  // Level 6: first building, the hospital, second building.
  all.push_back({6, concat(intro("Two Building on different location are On Fire, Destroy the Building Using Robot and Save the Civilians inside"), {
      enter("/Levels/L6/Checkpoint"),
      text("Transform into Robot and Attack the Building on Fire to Rescue the Civilian inside!"),
      on("/Levels/L6/Goal1"), closeDialog(),
      hits("/Levels/L6/Building", 6), off("/Levels/L6/Building"), on("/Levels/L6/Stones"),
      enter("/Levels/L6/Goal1"), off("/Levels/L6/Goal1"), fading(),
      wait(1.9), off("/Levels/L6/Stretcher1"),
      wait(0.2), on("/Levels/L6/Stretcher1"), on("/Levels/L6/SecondObj"), off("/Canvas"), hitCount(0),
      wait(2.95), fading(), off("/Dialog"),
      wait(1.0), off("/Dialog"), on("/Levels/L6/Stretcher1"),
      wait(0.2), off("/Levels/L6/Stretcher1"), text("Now Goto the Hospital to Save Injured Civilians"),
      off("/Canvas"), closeDialog(), on("/Canvas"),
      hits("/Levels/L6/SecondObj/Building1", 5), on("/Levels/L6/SecondObj/Building1"),
      hits("/Levels/L6/SecondObj/Building1", 1), off("/Levels/L6/SecondObj/Building1"),
      on("/Levels/L6/SecondObj/Stones1"),
      enter("/Levels/L6/SecondObj/Goal2"), off("/Levels/L6/SecondObj/Goal2"), fading(),
      wait(2.1), on("/Levels/L6/Stretcher2"),
      wait(4.8), notDone(),
      wait(0.2), done()})});

  // Level 7: the car's fire first, then the car is opened.
  all.push_back({7, concat(intro("An Accident occurred in city extinguish fire , then Destroy the Car Using Robot and Save the Civilians inside"), {
      off("/Levels/L7/CutScene"),
      enter("/Levels/L7/Checkpoint"), text("Transform into Robot and extinguish the Fire on Car !"),
      off("/Levels/L7/Checkpoint"), off("/Arrow"), off("/Arrow2"), on("/Levels/L7/FirstObj"), closeDialog(),
      water("/Levels/L7/FirstObj/CarFire", 101), fading(),
      wait(6.4), on("/Levels/L7/FirstObj"), off("/Levels/L7/SecondObj"),
      wait(0.2), off("/Levels/L7/FirstObj"), on("/Levels/L7/SecondObj"), on("/Canvas"), on("/Arrow"),
      hitCount(0), off("/Dialog"),
      hits("/Levels/L7/SecondObj/Car", 6), off("/Levels/L7/SecondObj/Car"),
      enter("/Levels/L7/SecondObj/Goal"), on("/Levels/L7/SecondObj/Goal"), fading(),
      wait(2.1), on("/Levels/L7/Stretcher2"), off("/Canvas"),
      wait(4.8), notDone(),
      wait(0.2), done()})});

  // Level 8: the first fire and its rescue, then the city shop's fire.
  all.push_back({8, concat(intro("An Avalanche has Caused an Accident, extinguish the fire, then go to city shop to extinguish fire over there "), {
      off("/Levels/L8/CutScene"),
      enter("/Levels/L8/Checkpoint"),
      text("Avalanche has Blocked the Path, Transform Into Rescue Robot and Jump over the Ice Rocks!"),
      on("/Levels/L8/Goal"), closeDialog(),
      enter("/Levels/L8/Goal"), text("Transform into reboot and extinguish the fire !"), off("/Levels/L8/Goal"),
      off("/Arrow"), closeDialog(),
      water("/Levels/L8/Fire", 101), fading(),
      wait(2.6), on("/Levels/L8/Stretcher1"), off("/Canvas"),
      wait(3.8), off("/Levels/L8/SecondObj1"),
      wait(0.2), on("/Levels/L8/SecondObj1"), off("/Levels/L8/Stretcher1"), text("Now extinguish the city shop"),
      on("/Canvas"), on("/Arrow"), hitCount(0), closeDialog(),
      water("/Levels/L8/SecondObj1/Shop", 101), fading(),
      wait(2.6), on("/Levels/L8/Stretcher2"), off("/Robot"), off("/Canvas"),
      wait(3.8), notDone(),
      wait(0.2), done()})});
  return all;
}

void PrintTo(const LevelChain& chain, std::ostream* os) { *os << "level " << chain.level; }

class LevelChainTest : public ::testing::TestWithParam<LevelChain> {};

TEST_P(LevelChainTest, FromFirstTriggerToLevelComplete) {
  const LevelChain& chain = GetParam();
  TestWorld w;
  GameConstants::activeLevel = chain.level;
  w.loadJson("GamePlay", missionScene());
  auto& dialog = w.get<DialogScript>("/Dialog");
  int index = 0;
  for (const Step& s : chain.steps) {
    SCOPED_TRACE("level " + std::to_string(chain.level) + ", step " + std::to_string(index++) + " " + s.path +
                 " at " + std::to_string(w.engine().clock().time()));
    switch (s.what) {
      case Do::Enter:
        w.engine().raiseTriggerEnter(w.at(s.path), w.at(s.other));
        break;
      case Do::Hits:
        for (int i = 0; i < s.n; ++i) w.engine().raiseTriggerEnter(w.at(s.path), w.at(s.other));
        break;
      case Do::Water:
        for (int i = 0; i < s.n; ++i) w.engine().raiseParticleCollision(w.at(s.path), w.at(s.other));
        break;
      case Do::Wait:
        w.run(s.seconds);
        break;
      case Do::CloseDialog:
        dialog.hideObjBox();
        break;
      case Do::Text:
        EXPECT_TRUE(w.at("/Dialog").activeInHierarchy());
        EXPECT_EQ(w.get<Text>("/Dialog/Label").text(), s.path);
        break;
      case Do::On:
        EXPECT_TRUE(w.at(s.path).activeInHierarchy());
        break;
      case Do::Off:
        EXPECT_FALSE(w.at(s.path).activeInHierarchy());
        break;
      case Do::Fading: {
        float before = w.engine().fade().amount();
        w.step();  // one frame, so the chain's timing is kept
        EXPECT_GT(w.engine().fade().amount(), before);
        break;
      }
      case Do::ArrowsAt:
        w.step();
        EXPECT_EQ(w.get<MyLookAt>("/Arrow").target, &w.at(s.path));
        EXPECT_EQ(w.get<MyLookAt>("/Arrow2").target, &w.at(s.path));
        break;
      case Do::HitCount:
        EXPECT_EQ(GameConstants::hitCount, s.n);
        break;
      case Do::Done:
        EXPECT_TRUE(GameConstants::isLevelComplete);
        EXPECT_TRUE(w.at("/UI/Complete").activeInHierarchy());
        EXPECT_EQ(w.engine().clock().timeScale(), 0.0);
        EXPECT_EQ(GameConstants::activeLevel, chain.level + 1);
        break;
      case Do::NotDone:
        EXPECT_FALSE(GameConstants::isLevelComplete);
        EXPECT_FALSE(w.at("/UI/Complete").activeInHierarchy());
        break;
    }
  }
  // Frozen at the end: more time passes and nothing completes twice.
  w.run(10.0);
  EXPECT_EQ(GameConstants::activeLevel, chain.level + 1);
  // Every delayed call of the chain named a registered operation.
  for (const std::string& line : w.log().lines()) EXPECT_NE(line.rfind("error:", 0), 0u) << line;
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelChainTest, ::testing::ValuesIn(chains()),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

}  // namespace
}  // namespace snow::test
