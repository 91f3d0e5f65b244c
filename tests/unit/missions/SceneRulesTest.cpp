// Scenes that break a mission object's rule fail to load with one message
// naming the file, the object and the problem, instead of crashing later.
#include <gtest/gtest.h>

#include <string>

#include "engine/SceneLoader.h"
#include "MissionScene.h"
#include "state/GameConstants.h"
#include "support/TestWorld.h"

namespace snow::test {
namespace {

// In the first test `json` is a whole scene; in the second it is a fragment that missionScene adds
// to its own objects. `message` is the full error text, compared exactly.
struct Case {
  std::string json;
  std::string message;
};

// Builds a path with the given children and a mover whose `fields` follow "path" directly, so a
// non-empty value must begin with a comma. The mover sits on the child Legs, which makes the
// message prove that it gives the full path /Civ/Legs and not just a name.
std::string walker(const std::string& fields, const std::string& pathChildren) {
  return R"({"objects": [{"name": "Path", "children": [)" + pathChildren + R"(]},
    {"name": "Civ", "children": [{"name": "Legs", "components": [{"type": "MyWayPoint", "path": "/Path")" + fields +
         R"(}]}]}]})";
}

// Two children make 0 and 1 the valid values of num, so the cases below try 2 and -1, the nearest
// values outside on either side.
const char* kTwo = R"({"name": "A"}, {"name": "B"})";

TEST(SceneRulesTest, BrokenMissionObjectsStopTheLoadWithOneClearMessage) {
  // The first six scenes leave out a required reference altogether; the walker() ones supply the
  // path and break a later rule. Random mode is judged by the number of entries in waypoints, not
  // by distinct objects: A, B, A counts as 3 against two children and is refused, and an empty
  // list is refused because there is nothing to draw from.
  const Case cases[] = {
      {R"({"objects": [{"name": "P", "components": [{"type": "DestinationPoint"}]}]})",
       "scene Bad.json: object /P: DestinationPoint: field gpm: a destination point needs the gameplay manager"},
      {R"({"objects": [{"name": "F", "components": [{"type": "MyParticleSystem"}]}]})",
       "scene Bad.json: object /F: MyParticleSystem: field gpm: a fire needs the gameplay manager"},
      {R"({"objects": [{"name": "O", "tag": "obstacle", "components": [{"type": "Obstacles"}]}]})",
       "scene Bad.json: object /O: Obstacles: field gpm: an obstacle or finish trigger needs the gameplay manager"},
      {R"({"objects": [{"name": "G", "components": [{"type": "GarbageTruck"}]}]})",
       "scene Bad.json: object /G: GarbageTruck: field gpm: the pickup vehicle needs the gameplay manager"},
      {R"({"objects": [{"name": "S", "components": [{"type": "AnimationSet"}]}]})",
       "scene Bad.json: object /S: AnimationSet: field animator: an animated prop needs its Animator (goBack, goUp)"},
      {R"({"objects": [{"name": "Civ", "components": [{"type": "MyWayPoint"}]}]})",
       "scene Bad.json: object /Civ: MyWayPoint: field path: a waypoint mover needs the object whose children are its "
       "waypoints"},
      {walker("", ""), "scene Bad.json: object /Civ/Legs: MyWayPoint: field path: /Path has no children to walk to"},
      {walker(R"(, "num": 2)", kTwo),
       "scene Bad.json: object /Civ/Legs: MyWayPoint: field num: 2 is not a child index of /Path (0 to 1)"},
      {walker(R"(, "num": -1)", kTwo),
       "scene Bad.json: object /Civ/Legs: MyWayPoint: field num: -1 is not a child index of /Path (0 to 1)"},
      {walker(R"(, "rand": true, "waypoints": ["/Path/A", "/Path/B", "/Path/A"])", kTwo),
       "scene Bad.json: object /Civ/Legs: MyWayPoint: field waypoints: random mode draws up to 3 but /Path has only 2 "
       "children"},
      {walker(R"(, "rand": true)", kTwo),
       "scene Bad.json: object /Civ/Legs: MyWayPoint: field waypoints: random mode draws from its length, which is 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    TestWorld w;
    try {
      // The scene name "Bad" comes back as "Bad.json" at the start of each expected message.
      w.loadJson("Bad", c.json);
      // Reached only if no exception was thrown. It records a failure without leaving the test, so
      // the remaining cases still run.
      ADD_FAILURE() << "the scene loaded";
    } catch (const SceneError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

// Rules that need the gameplay manager's own references.
TEST(SceneRulesTest, RulesAboutWhatTheGameplayManagerOffers) {
  // Each fragment has a valid gpm and fills in what its other rules ask for, leaving one thing to
  // complain about. The first Rock has its flash material but no renderer, the second a renderer
  // but no material; Lift points three fields at the same Can so that only its Animator is
  // lacking. For DestinationPoint the tag picks the rule: basket demands nextDestination, Player
  // demands explosion.
  const Case cases[] = {
      {R"(, {"name": "Rock", "tag": "obstacle", "components": [{"type": "Obstacles", "gpm": "/GPM", "materialToRender": "flash"}]})",
       "scene Bad.json: object /Rock: Obstacles: an obstacle (tag obstacle) needs a MeshRenderer on its object to blink"},
      {R"(, {"name": "Rock", "tag": "obstacle", "components": [{"type": "MeshRenderer"}, {"type": "Obstacles", "gpm": "/GPM"}]})",
       "scene Bad.json: object /Rock: Obstacles: field materialToRender: an obstacle (tag obstacle) needs its flash "
       "material"},
      {R"(, {"name": "Rock", "tag": "obstacle", "components": [{"type": "MeshRenderer"},
             {"type": "Obstacles", "gpm": "/GPM", "materialToRender": "flash", "isAnimator": true}]})",
       "scene Bad.json: object /Rock: Obstacles: field isAnimator: no Animator on the obstacle or an ancestor to stop"},
      {R"(, {"name": "Cp", "tag": "basket", "components": [{"type": "DestinationPoint", "gpm": "/GPM"}]})",
       "scene Bad.json: object /Cp: DestinationPoint: field nextDestination: a checkpoint (tag basket) needs the "
       "destination it reveals"},
      {R"(, {"name": "Van", "tag": "Player", "components": [{"type": "DestinationPoint", "gpm": "/GPM"}]})",
       "scene Bad.json: object /Van: DestinationPoint: field explosion: the hazard sensor (tag Player) needs its "
       "explosion"},
      {R"(, {"name": "Lift", "components": [{"type": "GarbageTruck", "gpm": "/GPM", "trashCan": "/Can", "hooks": "/Can", "garbage": "/Can"}]},
            {"name": "Can"})",
       "scene Bad.json: object /Lift: GarbageTruck: the pickup vehicle needs an Animator on its own object (isPick, "
       "isDrop)"},
      {R"(, {"name": "Fire", "components": [{"type": "MyParticleSystem", "gpm": "/GPM", "fireHigh": "/Fire"}]})",
       "scene Bad.json: object /Fire: MyParticleSystem: fields fireHigh, fireMedium, fireLow: a fire needs all three "
       "flame objects"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    TestWorld w;
    try {
      // The fragments start with a comma because missionScene places them after its own objects.
      w.loadJson("Bad", missionScene(c.json));
      ADD_FAILURE() << "the scene loaded";
    } catch (const SceneError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
  // The arrows must be able to aim: a destination point needs MyLookAt on both.
  TestWorld w;
  std::string scene = missionScene();
  // Arrow2 keeps its name and loses only its MyLookAt, so references to it still resolve and the
  // load gets as far as the aiming rule. The searched text must match missionScene's output
  // character for character: otherwise find returns npos and replace throws std::out_of_range. The
  // literal is repeated to get its length, so both copies must change together.
  scene.replace(scene.find(R"({"name": "Arrow2", "components": [{"type": "MyLookAt"}]})"),
                std::string(R"({"name": "Arrow2", "components": [{"type": "MyLookAt"}]})").size(),
                R"({"name": "Arrow2"})");
  try {
    w.loadJson("Bad", scene);
    ADD_FAILURE() << "the scene loaded";
  } catch (const SceneError& e) {
    // Only part of the message is matched, which leaves out the file and the object that reports
    // it; the full text is printed on a mismatch.
    EXPECT_NE(std::string(e.what()).find("DestinationPoint: gpm's arrow2 /Arrow2 needs a MyLookAt to aim at the point"),
              std::string::npos)
        << e.what();
  }
}

}  // namespace
}  // namespace snow::test
