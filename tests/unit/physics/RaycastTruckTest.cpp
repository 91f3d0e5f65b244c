// The truck as a raycast vehicle on its six wheels: top speed, stopping
// distances on dry road and on ice, a kerb at top speed, wheels that turn and
// spin, and inputs that act at Bullet's own tick whatever the frame rate.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "physics/PhysicsBullet.h"
#include "physics/TruckController.h"
#include "platform/Audio.h"
#include "platform/Physics.h"
#include "support/TestWorld.h"

namespace snow::test {
namespace {

// The shipped truck's chassis, mass and wheels on a long flat road whose grip the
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
    {"name": "Road", "position": [0, -0.5, 1150], "components": [{"type": "Collider", "size": [80, 1, 2400], "grip": )" +
                  std::to_string(grip) + R"(}]},)";
  if (kerb)
    s += R"({"name": "Kerb", "position": [0, 0.075, 120], "rotation": [0, )" + std::to_string(kerbYaw) +
         R"(, 0], "components": [{"type": "Collider", "size": [60, 0.15, 0.4]}]},)";
  s += R"({"name": "Truck", "position": [0, 0.9, 0], "components": [
      {"type": "Collider", "size": [2.4, 1.7, 6.3], "center": [0, 0.45, 0.1]}, {"type": "RigidBody", "mass": 16000},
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

// (Its speeds are in the figures' table below.)
TEST_F(RaycastTruckTest, TheTruckRestsOnItsSixSpringsAndDrivesStraightOn) {
  load(truckScene(1.0f));
  EXPECT_EQ(physics.vehicleCount(), 1u);
  EXPECT_EQ(drive().wheelsOnGround(), 6);
  float restY = truck().position().y;
  EXPECT_GT(restY, 0.6f);
  EXPECT_LT(restY, 1.0f);
  EXPECT_GT(truck().up().y, 0.999f);
  throttle(1.0f);
  w.run(14.0);
  EXPECT_GT(drive().speed() * 3.6f, 60.0f);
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

// The level grounds are single boxes hundreds of metres across (level 1's
// is 700 m). The truck rests on one of any size as on a small road, on all
// six wheels, and rolls along it at 40 km/h without its ride height jittering.
TEST_F(RaycastTruckTest, TheTruckRestsAndRidesTheSameOnGroundOfAnySize) {
  struct Case {
    float size;  // metres across
  };
  const Case cases[] = {{400.0f}, {700.0f}, {1200.0f}, {4000.0f}};
  float reference = 0.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    std::string scene = truckScene(1.0f);
    const std::string road = "\"size\": [80, 1, 2400]";
    scene.replace(scene.find(road), road.size(),
                  "\"size\": [" + std::to_string(c.size) + ", 1, " + std::to_string(c.size) + "]");
    const std::string at = "[0, -0.5, 1150]";
    scene.replace(scene.find(at), at.size(), "[0, -0.5, 0]");
    TestWorld fresh;
    PhysicsBullet ph{fresh.engine()};
    fresh.loadJson("P", scene);
    ph.attach();
    fresh.run(2.0);
    SceneObject& t = fresh.at("/Truck");
    auto& d = fresh.get<TruckController>("/Truck");
    EXPECT_EQ(d.wheelsOnGround(), 6);
    float rest = t.position().y;
    if (reference == 0.0f) reference = rest;
    EXPECT_NEAR(rest, reference, 0.002f);
    // Up to 40 km/h, then hold it there and watch the ride height.
    fresh.engine().input().setAxis("Vertical", 1.0f);
    for (int i = 0; i < 60 * 30 && d.speed() < 11.1f; ++i) fresh.step();
    fresh.engine().input().setAxis("Vertical", 0.0f);
    fresh.run(1.0);
    float low = 1e9f, high = -1e9f;
    for (int i = 0; i < 120; ++i) {
      fresh.step();
      low = std::min(low, t.position().y);
      high = std::max(high, t.position().y);
      EXPECT_EQ(d.wheelsOnGround(), 6);
    }
    EXPECT_LT(high - low, 0.002f) << "ride height from " << low << " to " << high;
  }
}

// The shipped truck's figures, measured through the throttle and steering
// axes on a long dry road, against what a player expects of a fire engine:
//   mass 16 t; 0 to 60 km/h in 8 to 12 s; flat out 90 to 100 km/h; from
//   80 km/h it stops in 40 to 52 m (0.5 to 0.6 g); at full lock at 50 km/h
//   it leans a few degrees and stays on its wheels; lock to lock takes over
//   a second; into a wall at 78 km/h it pitches, bounces back and sounds a
//   crash; holding the brake after a stop it waits before it reverses.
TEST_F(RaycastTruckTest, TheTruckDrivesAsHeavyAsAFireEngine) {
  struct Figure {
    const char* name;
    float low, high;
    float measured = 0.0f;
  };
  std::vector<Figure> table = {
      {"mass, t", 15.0f, 20.0f},
      {"0 to 60 km/h, s", 8.0f, 12.0f},
      {"top speed, km/h", 90.0f, 100.0f},
      {"braking from 80 km/h, m", 40.0f, 52.0f},
      {"roll at full lock from 50 km/h, degrees", 1.8f, 8.0f},
      {"lowest up at that corner", 0.98f, 1.0f},
      {"wheel lock to lock standing, s", 1.0f, 2.0f},
      {"pitch after a wall at 78 km/h, degrees", 2.0f, 15.0f},
      {"bounce back off the wall, km/h", 3.0f, 20.0f},
      {"crash sounds", 1.0f, 1.0f},
      {"brake held after a stop: pause before reversing, s", 0.4f, 1.0f},
  };
  auto set = [&](const char* name, float value) {
    for (Figure& f : table)
      if (std::string(f.name) == name) f.measured = value;
  };
  auto fresh = [](const std::string& scene, auto&& body) {
    TestWorld tw;
    PhysicsBullet ph{tw.engine()};
    tw.loadJson("P", scene);
    ph.attach();
    tw.run(1.0);
    body(tw, tw.at("/Truck"), tw.get<TruckController>("/Truck"));
  };
  auto axis = [](TestWorld& tw, const char* name, float v) { tw.engine().input().setAxis(name, v); };

  w.loadJson("P", truckScene(1.0f));
  set("mass, t", w.get<RigidBody>("/Truck").mass / 1000.0f);

  fresh(truckScene(1.0f), [&](TestWorld& tw, SceneObject&, TruckController& d) {
    axis(tw, "Vertical", 1.0f);
    int frames = 0;
    while (d.speed() < 60.0f / 3.6f && frames < 60 * 60) {
      tw.step();
      ++frames;
    }
    set("0 to 60 km/h, s", frames / 60.0f);
    tw.run(50.0);
    set("top speed, km/h", d.speed() * 3.6f);
  });

  fresh(truckScene(1.0f), [&](TestWorld& tw, SceneObject& t, TruckController& d) {
    axis(tw, "Vertical", 1.0f);
    while (d.speed() < 80.0f / 3.6f) tw.step();
    float from = t.position().z;
    axis(tw, "Vertical", -1.0f);
    while (d.speed() > 0.3f) tw.step();
    set("braking from 80 km/h, m", t.position().z - from);
    // Still holding the brake: a pause, then it backs away.
    int held = 0;
    while (d.speed() > -0.5f && held < 600) {
      tw.step();
      ++held;
    }
    set("brake held after a stop: pause before reversing, s", held / 60.0f);
  });

  fresh(truckScene(1.0f), [&](TestWorld& tw, SceneObject& t, TruckController& d) {
    axis(tw, "Vertical", 1.0f);
    while (d.speed() < 50.0f / 3.6f) tw.step();
    axis(tw, "Vertical", 0.3f);
    axis(tw, "Horizontal", 1.0f);
    float roll = 0.0f, lowest = 1.0f;
    for (int i = 0; i < 240; ++i) {
      tw.step();
      roll = std::max(roll, glm::degrees(std::asin(std::clamp(std::fabs(t.right().y), 0.0f, 1.0f))));
      lowest = std::min(lowest, t.up().y);
    }
    set("roll at full lock from 50 km/h, degrees", roll);
    set("lowest up at that corner", lowest);
  });

  fresh(truckScene(1.0f), [&](TestWorld& tw, SceneObject&, TruckController& d) {
    axis(tw, "Horizontal", -1.0f);
    tw.run(3.0);
    axis(tw, "Horizontal", 1.0f);
    int frames = 0;
    while (d.wheelAngle() < d.maxSteer - 0.01f && frames < 600) {
      tw.step();
      ++frames;
    }
    set("wheel lock to lock standing, s", frames / 60.0f);
  });

  // A wall across the road far enough out for 78 km/h.
  std::string walled = truckScene(1.0f);
  walled.insert(walled.find(R"({"name": "Truck")"),
                R"({"name": "Wall", "position": [0, 2, 175], "components": [{"type": "Collider", "size": [40, 4, 2]}]},)");
  walled.insert(walled.find(R"({"type": "AudioSource", "clip": "skid")"), R"({"type": "AudioSource", "clip": "crash"},)");
  fresh(walled, [&](TestWorld& tw, SceneObject& t, TruckController& d) {
    axis(tw, "Vertical", 1.0f);
    while (d.speed() < 78.0f / 3.6f && t.position().z < 165.0f) tw.step();
    ASSERT_GT(d.speed() * 3.6f, 77.0f) << "up to speed short of the wall";
    float pitch = 0.0f, back = 0.0f;
    for (int i = 0; i < 180; ++i) {
      tw.step();
      pitch = std::max(pitch, glm::degrees(std::asin(std::clamp(std::fabs(t.forward().y), 0.0f, 1.0f))));
      back = std::max(back, -d.speed() * 3.6f);
    }
    set("pitch after a wall at 78 km/h, degrees", pitch);
    set("bounce back off the wall, km/h", back);
    set("crash sounds", static_cast<float>(d.crashes()));
    EXPECT_GT(t.up().y, 0.95f) << "back on its wheels";
  });

  for (const Figure& f : table) {
    std::printf("%-52s %7.2f   (%g .. %g)\n", f.name, f.measured, f.low, f.high);
    EXPECT_GE(f.measured, f.low) << f.name;
    EXPECT_LE(f.measured, f.high) << f.name;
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
  EXPECT_GT(distance[0], 2.5f);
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
  EXPECT_GT(truck().position().z - before.z, 0.5f);
}

}  // namespace
}  // namespace snow::test
