// Crane arms: per-frame steps, clamps, zeroed axes, the wrap from the lower
// bound to the upper one, and the machines that do not move.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "missions/CraneAnimations.h"
#include "platform/Animator.h"
#include "state/GameConstants.h"
#include "support/TestWorld.h"

namespace snow::test {
namespace {

// Loads a small scene with one crane component, poses a part, sets an input value and steps the
// world, then compares the part's local rotation with the expected angles. The parts are plain
// named objects that the component finds by path, so a test can pose and read them directly. The
// active character, set before the scene loads, decides which machine answers the inputs. The
// drill takes another route: a direct call writes a bool on its Animator, with no frames stepped.
const char* kCrane = R"({"objects": [
  {"name": "Parts", "children": [
    {"name": "CutterBody"}, {"name": "CutterHand"}, {"name": "CutterTool"},
    {"name": "HammerBody"}, {"name": "HammerHand"}, {"name": "HammerTool"},
    {"name": "ExcBody"}, {"name": "ExcHand"}, {"name": "ExcTool"}, {"name": "ExcScoop"},
    {"name": "Basket"}, {"name": "Drill", "components": [{"type": "Animator"}]}]},
  {"name": "Crane", "components": [{"type": "CraneAnimations",
    "cutterMainBody": "/Parts/CutterBody", "cutterHand": "/Parts/CutterHand", "cutterTool": "/Parts/CutterTool",
    "hammerMainBody": "/Parts/HammerBody", "hammerHand": "/Parts/HammerHand", "hammerTool": "/Parts/HammerTool",
    "excavatorMainBody": "/Parts/ExcBody", "excavatorHand": "/Parts/ExcHand", "excavatorTool": "/Parts/ExcTool",
    "excavatorScoop": "/Parts/ExcScoop", "truckBasket": "/Parts/Basket", "drill": "/Parts/Drill"}]}
]})";

// The values index the inputs array in the first test, so both must keep the same order.
enum Input { Body, Hand, Tool, Scoop };

struct Case {
  const char* name;
  // In the table 1 drives the cutter, 2 the hammer, 3 the excavator and 4 the basket.
  int character;
  const char* part;
  Vec3 start;
  Input input;
  // Scales the step of 5 degrees per frame and gives its direction: 2 moves the basket from 60 to
  // 70 in one frame. With 0 the part is still pulled into its range.
  float value;
  int frames;
  Vec3 expected;  // local Euler angles, degrees
};

// Compares angles modulo a full turn, since one rotation can read back as different numbers: -90
// against 270 differs by 360, which gives 0, and 359.99 against 0 gives 0.01.
float angleGap(float a, float b) {
  float d = std::fmod(std::fabs(a - b), 360.0f);
  return std::min(d, 360.0f - d);
}

TEST(CraneAnimationsTest, EachPartStepsClampsAndZeroesItsOtherAxes) {
  // Rows that rest at a bound run longer than the climb needs: 20 frames from 50 would reach 150
  // without the clamp at 100. In the wrap rows one step from 2 gives -3, and the part lands on its
  // upper bound.
  const Case cases[] = {
      {"cutter body steps 5 per frame", 1, "/Parts/CutterBody", {0, 0, 50}, Body, 1, 3, {0, 0, 65}},
      {"cutter body rests at 100", 1, "/Parts/CutterBody", {0, 0, 50}, Body, 1, 20, {0, 0, 100}},
      {"cutter body wraps from 2 to 100", 1, "/Parts/CutterBody", {0, 0, 2}, Body, -1, 1, {0, 0, 100}},
      {"cutter body steps down", 1, "/Parts/CutterBody", {0, 0, 50}, Body, -1, 1, {0, 0, 45}},
      {"still inputs snap into range", 1, "/Parts/CutterHand", {10, 30, 0}, Hand, 0, 1, {50, 0, 0}},
      {"cutter tool below its range", 1, "/Parts/CutterTool", {20, 0, 0}, Tool, 0, 1, {60, 0, 0}},
      {"hammer hand about y", 2, "/Parts/HammerHand", {0, 20, 0}, Hand, 1, 1, {0, 25, 0}},
      {"hammer tool rests at 45", 2, "/Parts/HammerTool", {0, 45, 0}, Tool, 1, 4, {0, 45, 0}},
      {"hammer tool wraps from 2 to 45", 2, "/Parts/HammerTool", {0, 2, 0}, Tool, -1, 1, {0, 45, 0}},
      {"hammer body wraps from 2 to 100", 2, "/Parts/HammerBody", {0, 0, 2}, Body, -1, 1, {0, 0, 100}},
      {"hammer hand below its range", 2, "/Parts/HammerHand", {0, 0, 0}, Hand, 0, 1, {0, 5, 0}},
      {"cutter hand up to 80", 1, "/Parts/CutterHand", {70, 0, 0}, Hand, 1, 2, {80, 0, 0}},
      {"excavator tool rests at 60", 3, "/Parts/ExcTool", {50, 0, 0}, Tool, 1, 4, {60, 0, 0}},
      {"excavator body to 130", 3, "/Parts/ExcBody", {0, 0, 120}, Body, 2, 2, {0, 0, 130}},
      {"excavator scoop from 0", 3, "/Parts/ExcScoop", {0, 0, 0}, Scoop, 0, 1, {2, 0, 0}},
      {"excavator hand wraps from 2 to 65", 3, "/Parts/ExcHand", {2, 0, 0}, Hand, -1, 1, {65, 0, 0}},
      {"basket keeps -90 about y", 4, "/Parts/Basket", {0, -90, 60}, Body, 1, 1, {0, 270, 65}},
      {"basket snaps its other axes", 4, "/Parts/Basket", {0, 0, 70}, Body, 0, 1, {0, 270, 70}},
      {"basket has its own factor", 4, "/Parts/Basket", {0, -90, 60}, Body, 2, 1, {0, 270, 70}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh world per row keeps poses and inputs of earlier rows out.
    TestWorld w;
    GameConstants::activeCharacter = c.character;
    w.loadJson("Crane", kCrane);
    auto& crane = w.get<CraneAnimations>("/Crane");
    w.at(c.part).setLocalEulerAngles(c.start);
    float* inputs[] = {&crane.bodyRotationVal, &crane.handRotationVal, &crane.toolRotationVal,
                       &crane.scoopRotationVal};
    *inputs[c.input] = c.value;
    w.step(c.frames);
    Vec3 e = w.at(c.part).localEulerAngles();
    for (int axis = 0; axis < 3; ++axis) EXPECT_LT(angleGap(e[axis], c.expected[axis]), 1e-2f) << "axis " << axis;
  }
}

TEST(CraneAnimationsTest, NothingMovesForAnUnknownMachineOrOnceLevelSevensCheckpointWasReached) {
  struct Frozen {
    int character;
    bool entryCheck;
  };
  // Character 1 moves in the table above, so in the last row entryCheck alone has to stop it.
  for (const Frozen& f : {Frozen{0, false}, Frozen{5, false}, Frozen{1, true}}) {
    SCOPED_TRACE(f.character);
    TestWorld w;
    GameConstants::activeCharacter = f.character;
    GameConstants::entryCheck = f.entryCheck;
    w.loadJson("Crane", kCrane);
    w.get<CraneAnimations>("/Crane").bodyRotationVal = 1;
    // Both angles would show movement: a running cutter zeroes y and takes z from 1 to 6 in the
    // first frame.
    w.at("/Parts/CutterBody").setLocalEulerAngles({0, 30, 1});
    w.step(5);
    Vec3 e = w.at("/Parts/CutterBody").localEulerAngles();
    EXPECT_LT(angleGap(e.y, 30), 1e-3f);
    EXPECT_LT(angleGap(e.z, 1), 1e-3f);
  }
}

TEST(CraneAnimationsTest, PlayDrillWritesIsTrueEachTime) {
  TestWorld w;
  w.loadJson("Crane", kCrane);
  auto& drill = w.get<Animator>("/Parts/Drill");
  auto& crane = w.get<CraneAnimations>("/Crane");
  crane.playDrill(false);
  // The scene declares no parameters for this Animator, so finding the name shows that the call
  // wrote it; a false reading alone would not.
  EXPECT_TRUE(drill.hasParameter("isTrue"));
  EXPECT_FALSE(drill.getBool("isTrue"));
  crane.playDrill(true);
  EXPECT_TRUE(drill.getBool("isTrue"));
  crane.playDrill(false);
  EXPECT_FALSE(drill.getBool("isTrue"));
}

}  // namespace
}  // namespace snow::test
