// Siren, blinker and arrow chains on scaled time; circling, following by
// tag and camera-facing billboards.
#include <gtest/gtest.h>

#include "support/Near.h"

#include <string>
#include <vector>

#include <algorithm>

#include "effects/BackLightsEffect.h"
#include "effects/CameraFacingBillboard.h"
#include "effects/ObjectFollow.h"
#include "effects/RotateAround.h"
#include "platform/Render.h"
#include "support/TestWorld.h"

namespace snow::test {
namespace {

// Builds one digit per child, "1" when its own active flag is set, with child i at position i. It
// reads activeSelf, so lamps under a hidden parent still show the state their script gave them;
// the hidden siren test depends on this.
std::string pattern(TestWorld& w, const std::string& parent, int n, const char* prefix) {
  std::string s;
  for (int i = 0; i < n; ++i) s += w.at(parent + "/" + prefix + std::to_string(i)).activeSelf() ? '1' : '0';
  return s;
}

// No lamp is marked inactive, so all four start lit and the first pattern, 1000, appears only if
// the script also switches lamps off.
const char* kSiren = R"({"objects": [{"name": "Siren", "components": [
    {"type": "SirenScript", "siren": ["/Siren/L0", "/Siren/L1", "/Siren/L2", "/Siren/L3"]}],
  "children": [{"name": "L0"}, {"name": "L1"}, {"name": "L2"}, {"name": "L3"}]}]})";

// The lamp pattern of each of `frames` frames.
std::vector<std::string> sirenFrames(TestWorld& w, int frames) {
  std::vector<std::string> out;
  // The sample is taken after each step, so entry 0 is the state at the end of the first frame,
  // not the state as loaded.
  for (int i = 0; i < frames; ++i) {
    w.step();
    out.push_back(pattern(w, "/Siren", 4, "L"));
  }
  return out;
}

std::vector<std::string> repeatEach(const std::vector<std::string>& phases, int framesPerPhase, int total) {
  std::vector<std::string> out;
  // Integer division holds a phase for framesPerPhase entries and the remainder wraps round the
  // list: with 6 frames and 4 phases, entries 0 to 5 are phase 0, entry 6 is phase 1 and entry 24
  // is phase 0 again.
  for (int i = 0; i < total; ++i) out.push_back(phases[(i / framesPerPhase) % phases.size()]);
  return out;
}

TEST(SirenScriptTest, FourPhasesOfATenthOfASecondRepeatEveryFourTenths) {
  const std::vector<std::string> phases{"1000", "1100", "0010", "0011"};
  struct Case {
    double timeScale;
    int framesPerPhase;
  };
  // A frame is 1/60 s, so a phase of 0.1 s takes 6 frames at full speed and 12 at half speed. Each
  // case runs three whole cycles, 72 or 144 frames, so a drift of one frame between cycles would
  // show.
  for (Case c : {Case{1.0, 6}, Case{0.5, 12}}) {
    SCOPED_TRACE(c.timeScale);
    TestWorld w;
    w.engine().clock().setTimeScale(c.timeScale);
    w.loadJson("GamePlay", kSiren);
    EXPECT_EQ(sirenFrames(w, 3 * 4 * c.framesPerPhase), repeatEach(phases, c.framesPerPhase, 3 * 4 * c.framesPerPhase));
  }
}

TEST(SirenScriptTest, FrozenGameHaltsTheChainAndAHiddenSirenKeepsStepping) {
  TestWorld w;
  w.loadJson("GamePlay", kSiren);
  // Frames 1 to 6 show the first phase, so frame 7 is the first frame of the second.
  w.step(7);  // second phase
  ASSERT_EQ(pattern(w, "/Siren", 4, "L"), "1100");
  w.engine().clock().setTimeScale(0.0);
  // Two seconds' worth of frames pass with no scaled time, far longer than a phase, so a chain
  // running on unscaled time would have moved on.
  w.step(120);
  EXPECT_EQ(pattern(w, "/Siren", 4, "L"), "1100");
  w.engine().clock().setTimeScale(1.0);
  // Hidden by the siren switch for 0.2 s: third and fourth phase pass
  // unseen, and the lamps show the fourth when the siren comes back.
  w.at("/Siren").setActive(false);
  // The frozen frames do not count, so this ends on scaled frame 7 + 12 = 19, the first frame of
  // the fourth phase (frames 19 to 24).
  w.step(12);
  w.at("/Siren").setActive(true);
  EXPECT_EQ(pattern(w, "/Siren", 4, "L"), "0011");
}

TEST(SirenScriptTest, FewerThanFourLampsIsASceneError) {
  TestWorld w;
  // The error has to come out of the load itself; no frame is stepped here.
  EXPECT_THROW(w.loadJson("GamePlay", R"({"objects": [{"name": "Siren", "components": [
      {"type": "SirenScript", "siren": ["/Siren/L0"]}], "children": [{"name": "L0"}]}]})"),
               std::exception);
}

// firstLights F0..F(first-1) and secondLights S0..S(second-1); S3 starts
// active and S4 inactive, so leftovers show whether they were touched.
std::string blinker(int first, int second, float frequency) {
  std::string kids;
  std::string a;
  std::string b;
  // Both loops append to the same child list, so the comma depends on whether that list is empty,
  // not on the index. With no first lights, S0 then opens the list without a leading comma.
  for (int i = 0; i < first; ++i) {
    kids += std::string(kids.empty() ? "" : ",") + R"({"name": "F)" + std::to_string(i) +
            R"(", "components": [{"type": "Light"}]})";
    a += std::string(a.empty() ? "" : ",") + "\"/Car/F" + std::to_string(i) + "\"";
  }
  for (int i = 0; i < second; ++i) {
    kids += std::string(kids.empty() ? "" : ",") + R"({"name": "S)" + std::to_string(i) + R"(", "active": )" +
            (i == 4 ? "false" : "true") + R"(, "components": [{"type": "Light"}]})";
    b += std::string(b.empty() ? "" : ",") + "\"/Car/S" + std::to_string(i) + "\"";
  }
  return R"({"objects": [{"name": "Car", "components": [{"type": "BackLightsEffect", "frequency": )" +
         std::to_string(frequency) + R"(, "firstLights": [)" + a + R"(], "secondLights": [)" + b +
         R"(]}], "children": [)" + kids + "]}]}";
}

// With 3 first and 5 second lights only S0 to S2 have a partner. S3 stays at 1 and S4 at 0 in both
// phases, which gives 111 00010 and 000 11110.
TEST(BackLightsEffectTest, GroupsAlternateAndOnlyPairedLightsOfTheSecondGroupChange) {
  TestWorld w;
  w.loadJson("GamePlay", blinker(3, 5, 0.5f));
  std::vector<std::string> seen;
  for (int i = 0; i < 120; ++i) {
    w.step();
    std::string s = pattern(w, "/Car", 3, "F") + " " + pattern(w, "/Car", 5, "S");
    // Runs of equal patterns collapse into one entry, so the list holds just the changes. At 30
    // frames a phase, 120 frames cover exactly four phases, and the fifth would begin on frame
    // 121.
    if (seen.empty() || seen.back() != s) seen.push_back(s);
    if (i == 29) {
      EXPECT_EQ(s, "111 00010") << "first phase lasts 30 frames";
    }
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"111 00010", "000 11110", "111 00010", "000 11110"}));
}

TEST(BackLightsEffectTest, EmptyFirstGroupChangesNothingButKeepsScheduling) {
  TestWorld w;
  w.loadJson("GamePlay", blinker(0, 5, 0.25f));
  w.step(200);
  EXPECT_EQ(pattern(w, "/Car", 5, "S"), "11110");
  // One call is still pending after 200 frames, so the chain goes on rescheduling itself even with
  // no pair to switch, and does not pile up calls.
  EXPECT_EQ(w.engine().pendingCalls(), 1u);
}

TEST(BackLightsEffectTest, ChangedFrequencyTakesEffectFromTheNextStep) {
  TestWorld w;
  w.loadJson("GamePlay", blinker(1, 1, 0.5f));
  w.step();
  w.get<BackLightsEffect>("/Car").frequency = 0.1f;
  // This reaches frame 30, the last one of the 0.5 s phase that was scheduled before the change.
  w.step(29);
  EXPECT_EQ(pattern(w, "/Car", 1, "F"), "1") << "the pending step keeps its 0.5 s";
  w.step();
  EXPECT_EQ(pattern(w, "/Car", 1, "F"), "0");
  // The step on frame 31 scheduled its successor with the new 0.1 s, which is 6 frames, so the
  // light is back on frame 37.
  w.step(6);
  EXPECT_EQ(pattern(w, "/Car", 1, "F"), "1");
}

// A phase of 0.7 s is 42 frames and a cycle is 126, so each part is lit for 2 * 42 = 84 frames
// over the two cycles. A0 and A2 start active and A1 inactive, so the very first frame already has
// to set all three to leave just one lit.
TEST(DirectionArrowAnimTest, OnePartAtATimeEachLitFor0_7sOfEvery2_1s) {
  TestWorld w;
  w.loadJson("GamePlay", R"({"objects": [{"name": "Arrow", "components": [
      {"type": "DirectionArrowAnim", "Arrows": ["/Arrow/A0", "/Arrow/A1", "/Arrow/A2"]}],
    "children": [{"name": "A0"}, {"name": "A1", "active": false}, {"name": "A2"}]}]})");
  int lit[3] = {0, 0, 0};
  std::vector<std::string> order;
  for (int i = 0; i < 126 * 2; ++i) {
    w.step();
    std::string s = pattern(w, "/Arrow", 3, "A");
    EXPECT_EQ(std::count(s.begin(), s.end(), '1'), 1) << s;
    for (int k = 0; k < 3; ++k) lit[k] += s[k] == '1';
    if (order.empty() || order.back() != s) order.push_back(s);
  }
  EXPECT_EQ(lit[0], 84);
  EXPECT_EQ(lit[1], 84);
  EXPECT_EQ(lit[2], 84);
  EXPECT_EQ((std::vector<std::string>(order.begin(), order.begin() + 4)),
            (std::vector<std::string>{"100", "010", "001", "100"}));
}

TEST(RotateAroundTest, DefaultSpeedCirclesClockwiseInOnePointEightSecondsFacingTheCentre) {
  TestWorld w;
  w.loadJson("GamePlay", R"({"objects": [{"name": "Centre", "position": [2, 0, 0]},
    {"name": "Bird", "position": [2, 3, -5], "components": [{"type": "RotateAround", "target": "/Centre"}]}]})");
  // The bird starts 5 units from the centre along -z and 3 above it. A quarter turn, clockwise
  // seen from above, brings it to -x: 2 - 5 = -3, with the height unchanged.
  w.step(27);  // 0.45 s: a quarter turn
  SceneObject& bird = w.at("/Bird");
  expectVecNear(bird.position(), Vec3(-3, 3, 0));
  // Still facing the centre it looked at when it started.
  expectVecNear(bird.forward(), glm::normalize(Vec3(2, 0, 0) - bird.position()));
  w.at("/Centre").setPosition(Vec3(50, 0, 0));  // the centre is fixed at start
  // 27 + 81 = 108 frames make 1.8 s, a full circle, so the bird must be back at its start although
  // the centre object has moved away.
  w.step(81);
  expectVecNear(bird.position(), Vec3(2, 3, -5));
}

// The bird stays inactive until its target is freed, so its behaviour starts with no target and
// circles the scene's point, the origin: (0, 0, -4) goes to (-4, 0, 0). Around the lost object at
// (2, 0, 0) the same quarter turn would end at (-2, 0, 2).
TEST(RotateAroundTest, TargetGoneBeforeTheFirstFrameLeavesTheCentreTheSceneGave) {
  TestWorld w;
  w.loadJson("GamePlay", R"({"objects": [{"name": "Centre", "position": [2, 0, 0]},
    {"name": "Bird", "active": false, "position": [0, 0, -4],
     "components": [{"type": "RotateAround", "target": "/Centre", "point": [0, 0, 0]}]}]})");
  w.engine().destroy(w.at("/Centre"));
  w.step();  // the centre object is freed at the end of this frame
  w.at("/Bird").setActive(true);
  w.step(27);
  expectVecNear(w.at("/Bird").position(), Vec3(-4, 0, 0));
}

TEST(ObjectFollowTest, MissingTagIsOneErrorLineAndNothingMoves) {
  TestWorld w;
  // The tag is declared, but no object carries it. Over five frames the error must appear once,
  // not once a frame.
  w.loadJson("GamePlay", R"({"tags": ["Helicopter"], "objects": [
    {"name": "Marker", "position": [1, 1, 1], "components": [{"type": "ObjectFollow", "m_sTagToFollow": "Helicopter"}]}]})");
  w.step(5);
  EXPECT_EQ(w.log().count("error: GO with tag: Helicopter"), 1u);
  expectVecNear(w.at("/Marker").position(), Vec3(1, 1, 1));
}

TEST(ObjectFollowTest, KeepsItsOffsetFromTheVehicleCameraWithoutTurningAndStopsWhenItIsGone) {
  TestWorld w;
  // The marker names no tag, so this also covers the default, which finds the object tagged
  // MainCamera.
  w.loadJson("GamePlay", R"({"objects": [
    {"name": "Cam", "tag": "MainCamera", "position": [0, 1, 0]},
    {"name": "Marker", "rotation": [0, 30, 0], "components": [{"type": "ObjectFollow", "m_vOffset": [0, 10, 0]}]}]})");
  w.step();
  expectVecNear(w.at("/Marker").position(), Vec3(0, 11, 0));
  w.at("/Cam").setPosition(Vec3(5, 2, -7));
  w.at("/Cam").setEulerAngles(Vec3(20, 90, 0));
  w.step();
  // The offset is added along world axes: (5, 2, -7) plus (0, 10, 0). Had it turned with the
  // camera's 20 degree pitch, the marker would not be straight above.
  expectVecNear(w.at("/Marker").position(), Vec3(5, 12, -7));
  EXPECT_NEAR(w.at("/Marker").eulerAngles().y, 30.0f, 1e-3f);
  w.engine().destroy(w.at("/Cam"));
  w.step(3);
  expectVecNear(w.at("/Marker").position(), Vec3(5, 12, -7));
}

// The first checks run before any frame, so the regrouping must be finished when the load returns.
// The container is a root object that takes the billboard over from Level.
TEST(CameraFacingBillboardTest, ContainerIsNamedAfterTheObjectAndTurnsWithTheMainCamera) {
  TestWorld w;
  w.loadJson("GamePlay", R"({"objects": [
    {"name": "Cam", "tag": "MainCamera", "position": [0, 5, -10], "rotation": [20, 30, 0], "components": [{"type": "Camera"}]},
    {"name": "Level", "position": [1, 0, 0], "children": [
      {"name": "Fire", "position": [2, 1, 3], "rotation": [0, 45, 0], "scale": [2, 2, 2],
       "components": [{"type": "CameraFacingBillboard", "autoInit": true}]}]}]})");
  SceneObject* grp = w.engine().findByPath("/GRP_Fire");
  ASSERT_NE(grp, nullptr);
  SceneObject& fire = w.at("/GRP_Fire/Fire");
  EXPECT_EQ(grp->parent(), nullptr);
  EXPECT_EQ(grp->childCount(), 1u);
  EXPECT_EQ(w.at("/Level").childCount(), 0u);
  // Level at (1, 0, 0) plus the local (2, 1, 3) gives (3, 1, 3). Container and billboard share
  // that place, and the billboard keeps its world scale through the change of parent.
  expectVecNear(grp->position(), Vec3(3, 1, 3));
  expectVecNear(fire.position(), Vec3(3, 1, 3));
  expectVecNear(fire.lossyScale(), Vec3(2, 2, 2));
  auto& board = w.get<CameraFacingBillboard>("/GRP_Fire/Fire");
  EXPECT_TRUE(board.amActive);
  EXPECT_EQ(board.myContainer, grp);

  w.step();
  Quat r = w.at("/Cam").rotation();
  // The container takes its facing from the camera's rotation, not from the direction to the
  // camera: its forward runs against the view direction, wherever the billboard stands.
  expectVecNear(grp->forward(), r * math::kBack);
  expectVecNear(grp->up(), r * math::kUp);
}

TEST(CameraFacingBillboardTest, WithoutAutoInitItWaitsForTheScene) {
  TestWorld w;
  w.loadJson("GamePlay", R"({"objects": [
    {"name": "Cam", "tag": "MainCamera", "rotation": [0, 90, 0], "components": [{"type": "Camera"}]},
    {"name": "Fire", "components": [{"type": "CameraFacingBillboard"}]}]})");
  w.step();
  SceneObject& grp = w.at("/GRP_Fire");
  // The container exists without autoInit, but it keeps its unturned forward although a main
  // camera is present.
  expectVecNear(grp.forward(), math::kForward);
  auto& board = w.get<CameraFacingBillboard>("/GRP_Fire/Fire");
  // The test supplies both the camera and the active flag. A yaw of 90 degrees makes the camera
  // look along +x, so the container must face -x.
  board.m_Camera = w.at("/Cam").getComponent<Camera>();
  board.amActive = true;
  w.step();
  expectVecNear(grp.forward(), Vec3(-1, 0, 0));
}

TEST(CameraFacingBillboardTest, DestroyedCameraStopsTheTurningAndALaterCameraIsTaken) {
  TestWorld w;
  w.loadJson("GamePlay", R"({"objects": [
    {"name": "Cam", "tag": "MainCamera", "rotation": [0, 90, 0], "components": [{"type": "Camera"}]},
    {"name": "Cam2", "rotation": [0, 180, 0], "components": [{"type": "Camera"}]},
    {"name": "Fire", "components": [{"type": "CameraFacingBillboard", "autoInit": true}]}]})");
  w.step();
  SceneObject& grp = w.at("/GRP_Fire");
  expectVecNear(grp.forward(), Vec3(-1, 0, 0));
  w.engine().destroy(w.at("/Cam"));
  // The container holds its last facing over these frames instead of turning back or failing on
  // the freed camera.
  w.step(3);
  auto& board = w.get<CameraFacingBillboard>("/GRP_Fire/Fire");
  EXPECT_EQ(board.m_Camera, nullptr);
  expectVecNear(grp.forward(), Vec3(-1, 0, 0));
  // Only the camera is replaced; the behaviour is still active and resumes by itself. Cam2 looks
  // along -z, so the container turns to +z.
  board.m_Camera = w.at("/Cam2").getComponent<Camera>();
  w.step();
  expectVecNear(grp.forward(), Vec3(0, 0, 1));
}

}  // namespace
}  // namespace snow::test
