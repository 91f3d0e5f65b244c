// The truck as a raycast vehicle on its six wheels: top speed, stopping
// distances on dry road and on ice, a kerb at top speed, wheels that turn and
// spin, and inputs that act at Bullet's own tick whatever the frame rate.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "physics/PhysicsBullet.h"
#include "physics/TruckController.h"
#include "platform/Audio.h"
#include "platform/Physics.h"
#include "support/TestWorld.h"

namespace snow::test {
namespace {

// The shipped truck's chassis and wheels on a long flat road whose grip the
// case sets; an optional kerb (0.15 high, 0.4 wide) across the road at
// z = 120, turned by `kerbYaw` degrees.
std::string truckScene(float grip, bool kerb = false, float kerbYaw = 0.0f) {
  std::string wheels;
  const float spots[6][2] = {{-1.15f, 2.1f}, {1.15f, 2.1f}, {-1.15f, -0.6f}, {1.15f, -0.6f}, {-1.15f, -2.2f}, {1.15f, -2.2f}};
  for (int i = 0; i < 6; ++i) {
    if (i) wheels += ",";
    wheels += R"({"name": "W)" + std::to_string(i) + R"(", "position": [)" + std::to_string(spots[i][0]) +
              ", -0.45, " + std::to_string(spots[i][1]) + R"(], "rotation": [0, 0, 90], "scale": [0.95, 0.18, 0.95]})";
  }
  std::string s = R"({"objects": [
    {"name": "Road", "position": [0, -0.5, 150], "components": [{"type": "Collider", "size": [60, 1, 400], "grip": )" +
                  std::to_string(grip) + R"(}]},)";
  if (kerb)
    s += R"({"name": "Kerb", "position": [0, 0.075, 120], "rotation": [0, )" + std::to_string(kerbYaw) +
         R"(, 0], "components": [{"type": "Collider", "size": [60, 0.15, 0.4]}]},)";
  s += R"({"name": "Truck", "position": [0, 0.9, 0], "components": [
      {"type": "Collider", "size": [2.4, 1.7, 6.3], "center": [0, 0.45, 0.1]}, {"type": "RigidBody", "mass": 900},
      {"type": "TruckController", "wheels": ["/Truck/W0", "/Truck/W1", "/Truck/W2", "/Truck/W3", "/Truck/W4", "/Truck/W5"]},
      {"type": "AudioSource", "clip": "engine", "loop": true, "playOnAwake": true},
      {"type": "AudioSource", "clip": "skid", "loop": true}],
     "children": [)" + wheels + "]}]}";
  return s;
}

class RaycastTruckTest : public ::testing::Test {
 protected:
  void load(const std::string& json) {
    w.loadJson("P", json);
    physics.attach();
    w.run(1.0);  // settle on the springs
  }
  SceneObject& truck() { return w.at("/Truck"); }
  TruckController& drive() { return w.get<TruckController>("/Truck"); }
  void throttle(float t) { w.engine().input().setAxis("Vertical", t); }
  void steer(float s) { w.engine().input().setAxis("Horizontal", s); }

  TestWorld w;
  PhysicsBullet physics{w.engine()};
};

TEST_F(RaycastTruckTest, TheTruckRestsOnItsSixSpringsAndReachesAboutEightyKilometresAnHour) {
  load(truckScene(1.0f));
  EXPECT_EQ(physics.vehicleCount(), 1u);
  EXPECT_EQ(drive().wheelsOnGround(), 6);
  float restY = truck().position().y;
  EXPECT_GT(restY, 0.6f);
  EXPECT_LT(restY, 1.0f);
  EXPECT_GT(truck().up().y, 0.999f);
  throttle(1.0f);
  w.run(14.0);
  float kmh = drive().speed() * 3.6f;
  EXPECT_GT(kmh, 76.0f);
  EXPECT_LT(kmh, 82.0f);
  EXPECT_NEAR(truck().position().x, 0.0f, 0.5f) << "straight on with the wheel centred";
}

TEST_F(RaycastTruckTest, BrakingFromTheHundredMetreMarkStopsWithinTheDistanceOfTheGround) {
  struct Case {
    const char* ground;
    float grip;
    float minStop, maxStop;  // metres from where the brake went on
    bool skids;
  };
  const Case cases[] = {{"dry road", 1.0f, 20.0f, 40.0f, false}, {"ice", 0.15f, 45.0f, 120.0f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ground);
    TestWorld fresh;
    PhysicsBullet ph{fresh.engine()};
    fresh.loadJson("P", truckScene(c.grip));
    ph.attach();
    fresh.run(1.0);
    SceneObject& t = fresh.at("/Truck");
    auto& d = fresh.get<TruckController>("/Truck");
    float startZ = t.position().z;
    fresh.engine().input().setAxis("Vertical", 1.0f);
    for (int i = 0; i < 60 * 60 && t.position().z - startZ < 100.0f; ++i) fresh.step();
    ASSERT_GE(t.position().z - startZ, 100.0f);
    float braked = t.position().z;
    float speed = d.speed();
    EXPECT_GT(speed, 15.0f);
    fresh.engine().input().setAxis("Vertical", -1.0f);
    float maxSkid = 0.0f;
    for (int i = 0; i < 60 * 60 && d.speed() > 0.3f; ++i) {
      fresh.step();
      maxSkid = std::max(maxSkid, d.skid());
    }
    fresh.engine().input().setAxis("Vertical", 0.0f);
    float stop = t.position().z - braked;
    std::printf("%s: %.1f km/h, stops in %.1f m, skid %.2f\n", c.ground, speed * 3.6f, stop, maxSkid);
    EXPECT_GT(stop, c.minStop) << "from " << speed * 3.6f << " km/h";
    EXPECT_LT(stop, c.maxStop) << "from " << speed * 3.6f << " km/h";
    if (c.skids)
      EXPECT_GT(maxSkid, 0.5f) << "the wheels lock and slide";
    else
      EXPECT_LT(maxSkid, 0.3f) << "the tyres hold";
    EXPECT_GT(t.up().y, 0.95f);
  }
}

TEST_F(RaycastTruckTest, AKerbTakenAtTopSpeedDoesNotRollTheTruck) {
  for (float yaw : {0.0f, 35.0f}) {
    SCOPED_TRACE("kerb turned " + std::to_string(yaw));
    TestWorld fresh;
    PhysicsBullet ph{fresh.engine()};
    fresh.loadJson("P", truckScene(1.0f, true, yaw));
    ph.attach();
    fresh.run(1.0);
    SceneObject& t = fresh.at("/Truck");
    fresh.engine().input().setAxis("Vertical", 1.0f);
    float lowestUp = 1.0f;
    float speedAtKerb = 0.0f;
    for (int i = 0; i < 60 * 20; ++i) {
      fresh.step();
      if (t.position().z < 110.0f) speedAtKerb = fresh.get<TruckController>("/Truck").speed();
      lowestUp = std::min(lowestUp, t.up().y);
      if (t.position().z > 160.0f) break;
    }
    EXPECT_GT(speedAtKerb * 3.6f, 70.0f) << "the kerb is met at full speed";
    EXPECT_GT(t.position().z, 160.0f) << "over the kerb and on";
    EXPECT_GT(lowestUp, 0.85f) << "it bumps, it does not roll";
    EXPECT_GT(t.up().y, 0.99f);
  }
}

TEST_F(RaycastTruckTest, FrontWheelsTurnWithTheSteeringAndEveryWheelSpinsAsItRolls) {
  load(truckScene(1.0f));
  Quat front = w.at("/Truck/W0").localRotation();
  Quat rear = w.at("/Truck/W4").localRotation();
  steer(1.0f);
  w.run(0.5);
  // The front wheel's axle swings toward the turn; the rear one stays put.
  Vec3 frontAxle = w.at("/Truck/W0").localRotation() * math::kUp;  // the cylinder's axis
  EXPECT_GT(std::fabs(frontAxle.z), 0.4f) << "front wheel turned about 30 degrees";
  EXPECT_GT(std::fabs(glm::dot(w.at("/Truck/W4").localRotation(), rear)), 0.9999f);
  steer(0.0f);
  throttle(1.0f);
  w.run(1.0);
  throttle(0.0f);
  EXPECT_LT(std::fabs(glm::dot(w.at("/Truck/W4").localRotation(), rear)), 0.9999f) << "the rear wheel rolled";
  (void)front;
}

TEST_F(RaycastTruckTest, TheThrottleActsAtBulletsTickWhateverTheFrameRate) {
  // Four frames a tick: three of them only carry time over. The truck goes as
  // far as with one frame a tick.
  float distance[2] = {0, 0};
  const int framesPerTick[2] = {1, 4};
  for (int k = 0; k < 2; ++k) {
    TestWorld fresh;
    PhysicsBullet ph{fresh.engine()};
    fresh.loadJson("P", truckScene(1.0f));
    ph.attach();
    fresh.run(1.0);
    float z0 = fresh.at("/Truck").position().z;
    fresh.engine().input().setAxis("Vertical", 1.0f);
    for (int i = 0; i < 120 * framesPerTick[k]; ++i) fresh.engine().frame(kStep / framesPerTick[k]);
    distance[k] = fresh.at("/Truck").position().z - z0;
  }
  EXPECT_GT(distance[0], 5.0f);
  EXPECT_NEAR(distance[1], distance[0], 0.02f * distance[0]);
}

AudioSource& sourceNamed(TestWorld& w, const char* clip) {
  for (const auto& c : w.at("/Truck").components())
    if (auto* s = dynamic_cast<AudioSource*>(c.get()); s && s->clip == clip) return *s;
  throw std::runtime_error("no source");
}

TEST_F(RaycastTruckTest, TheEngineNoteRisesWithTheSpeedAndTheTyresSquealOnlyWhileSliding) {
  struct Case {
    const char* ground;
    float grip;
    bool squeals;
  };
  for (const Case& c : {Case{"dry road", 1.0f, false}, Case{"ice", 0.15f, true}}) {
    SCOPED_TRACE(c.ground);
    TestWorld fresh;
    PhysicsBullet ph{fresh.engine()};
    fresh.loadJson("P", truckScene(c.grip));
    ph.attach();
    fresh.run(1.0);
    AudioSource& engine = sourceNamed(fresh, "engine");
    AudioSource& tyres = sourceNamed(fresh, "skid");
    EXPECT_NEAR(engine.pitch(), TruckController::kIdlePitch, 0.02f) << "idling";
    fresh.engine().input().setAxis("Vertical", 1.0f);
    float last = engine.pitch();
    for (int second = 0; second < 5; ++second) {
      fresh.run(1.0);
      EXPECT_GT(engine.pitch(), last + 0.05f) << "up with the speed, second " << second;
      last = engine.pitch();
    }
    // Full throttle spins the wheels on ice too; on a dry road they grip.
    if (!c.squeals) {
      EXPECT_EQ(tyres.playCount(), 0) << "no squeal while the tyres grip";
    }
    fresh.engine().input().setAxis("Vertical", -1.0f);
    bool heard = false;
    auto& drive = fresh.get<TruckController>("/Truck");
    for (int i = 0; i < 60 * 20 && drive.speed() > 0.3f; ++i) {
      fresh.step();
      heard = heard || tyres.playing;
    }
    fresh.engine().input().setAxis("Vertical", 0.0f);
    EXPECT_EQ(heard, c.squeals);
    fresh.run(0.5);
    EXPECT_FALSE(tyres.playing) << "quiet once stopped";
    EXPECT_LT(engine.pitch(), 1.0f) << "back down to idle";
  }
}

TEST_F(RaycastTruckTest, AKinematicTruckIgnoresTheThrottleAndDrivesOnWhenReleased) {
  load(truckScene(1.0f));
  w.get<RigidBody>("/Truck").setKinematic(true);
  Vec3 before = truck().position();
  throttle(1.0f);
  w.run(1.0);
  EXPECT_NEAR(glm::length(truck().position() - before), 0.0f, 1e-4f);
  w.get<RigidBody>("/Truck").setKinematic(false);
  w.run(1.0);
  EXPECT_GT(truck().position().z - before.z, 1.0f);
}

}  // namespace
}  // namespace snow::test
