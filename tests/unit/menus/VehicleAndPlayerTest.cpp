/*
 * Checks how the chosen character number gets from the vehicle screen into the game scene.
 * VehicleSelection starts from GameConstants::activeCharacter, keeps its own currentCar while
 * browsing, and writes it back only on the way to the level screen. SelectVehicle and LoadPlayer
 * turn the number into a visible car, an object or a material when their scene starts, so the
 * table tests set it before loading. For numbers that its lists do not cover, LoadPlayer must log
 * an error line.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menus/LoadPlayer.h"
#include "menus/SelectVehicle.h"
#include "menus/VehicleSelection.h"
#include "platform/Render.h"
#include "platform/Ui.h"
#include "state/GameConstants.h"
#include "support/TestWorld.h"

namespace snow::test {
namespace {

// Both cars start hidden and the name starts as "?", so a screen that the behaviour leaves
// untouched reads "- ?" in the table.
const char* kVehicles = R"({"objects": [
  {"name": "Selection", "components": [
    {"type": "AudioSource"},
    {"type": "VehicleSelection", "btnSound": "/Selection", "smallCar": "/Small", "largeCar": "/Large",
     "carName": "/Name"}]},
  {"name": "Small", "active": false}, {"name": "Large", "active": false},
  {"name": "Name", "components": [{"type": "Text", "text": "?"}]}
]})";

TEST(VehicleSelectionTest, BrowsingWrapsOnNextButNotOnPrevious) {
  struct Case {
    int entered;
    std::string steps;  // n next, p previous
    int car;
    std::string screen;  // large/small active and the name after the steps
  };
  // Next wraps to 1 from 2 and from 3, while previous stops at 1. Number 3 has no car to show:
  // entering with it leaves the placeholders, but stepping back from it to 2 brings up the small
  // car.
  const Case cases[] = {
      {1, "", 1, "L Luxury Saloon"},
      {1, "p", 1, "L Luxury Saloon"},
      {1, "n", 2, "S HunchBack Coupe"},
      {2, "n", 1, "L Luxury Saloon"},
      {2, "pp", 1, "L Luxury Saloon"},
      {3, "", 3, "- ?"},
      {3, "n", 1, "L Luxury Saloon"},
      {3, "p", 2, "S HunchBack Coupe"},
      {4, "p", 3, "- ?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.entered) + " " + c.steps);
    TestWorld w;
    GameConstants::activeCharacter = c.entered;
    w.loadJson("VehicleSelection", kVehicles);
    w.step();
    auto& sel = w.get<VehicleSelection>("/Selection");
    for (char s : c.steps) s == 'n' ? sel.nextCar() : sel.prevCar();
    w.step();
    EXPECT_EQ(sel.currentCar, c.car);
    bool large = w.at("/Large").activeSelf();
    bool small = w.at("/Small").activeSelf();
    std::string screen = std::string(large ? "L" : small ? "S" : "-") + " " + w.get<Text>("/Name").text();
    EXPECT_EQ(screen, c.screen);
    // The last log line must name the car reached, so nothing else may be logged after it.
    EXPECT_EQ(w.log().lines().back(), "info: currentCar: " + std::to_string(c.car));
    EXPECT_EQ(w.get<AudioSource>("/Selection").playCount(), 0) << "browsing cars makes no sound";
  }
}

TEST(VehicleSelectionTest, MovingOnWritesTheCarAndGoingBackDoesNot) {
  TestWorld w;
  w.engine().addSceneSource("LevelSelection", R"({"objects": []})");
  w.engine().addSceneSource("MainMenu", R"({"objects": []})");
  w.loadJson("VehicleSelection", kVehicles);
  w.step();
  auto& sel = w.get<VehicleSelection>("/Selection");
  // Moves only currentCar from 1 to 2. The shared number must still be 1 after toMainMenu and
  // become 2 with toLevelSelection.
  sel.nextCar();
  sel.toMainMenu();
  EXPECT_EQ(GameConstants::activeCharacter, 1);
  sel.toLevelSelection();
  EXPECT_EQ(GameConstants::activeCharacter, 2);
  EXPECT_EQ(w.get<AudioSource>("/Selection").playCount(), 2);
  // Two loads were asked for before this step, and the later one wins: LevelSelection, not
  // MainMenu.
  w.step();
  EXPECT_EQ(w.engine().activeSceneName(), "LevelSelection");
}

TEST(SelectVehicleTest, CharacterOneShowsTheLargeCarAnyOtherTheSmallOne) {
  for (int character : {1, 2, 3, 4}) {
    SCOPED_TRACE(character);
    TestWorld w;
    GameConstants::activeCharacter = character;
    // Both cars are active in the JSON, so the behaviour has to hide the one that is not chosen.
    w.loadJson("GamePlay", R"({"objects": [
      {"name": "Show", "components": [{"type": "SelectVehicle", "largeCar": "/Large", "smallCar": "/Small"}]},
      {"name": "Large"}, {"name": "Small"}]})");
    w.step();
    EXPECT_EQ(w.at("/Large").activeSelf(), character == 1);
    EXPECT_EQ(w.at("/Small").activeSelf(), character != 1);
  }
}

// All four objects start active, so each 0 in the table below stands for an object that the
// behaviour switched off.
const char* kObjects = R"({"objects": [
  {"name": "Player", "components": [{"type": "LoadPlayer", "objectsToRender": ["/C1", "/C2", "/C3", "/C4"]}]},
  {"name": "C1"}, {"name": "C2"}, {"name": "C3"}, {"name": "C4"}
]})";

TEST(LoadPlayerTest, ObjectPathShowsOnlyTheChosenCharactersObject) {
  struct Case {
    int character;
    std::string shown;  // C1..C4 active
    bool error;
  };
  // Character n shows entry n - 1 of the list, so 2 gives "0100". 5, 0 and -3 lie outside 1 to 4:
  // every object is hidden and the error is logged.
  const Case cases[] = {{1, "1000", false}, {2, "0100", false}, {4, "0001", false},
                        {5, "0000", true},  {0, "0000", true},  {-3, "0000", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.character);
    TestWorld w;
    GameConstants::activeCharacter = c.character;
    w.loadJson("GamePlay", kObjects);
    w.step();
    std::string shown;
    for (int i = 1; i <= 4; ++i) shown += w.at("/C" + std::to_string(i)).activeSelf() ? '1' : '0';
    EXPECT_EQ(shown, c.shown);
    EXPECT_TRUE(w.log().contains("info: Start:character: " + std::to_string(c.character)));
    // Compared with the flag in both directions, so a valid character must not log this line.
    EXPECT_EQ(w.log().contains("error: LoadPlayer on /Player: no object for character " +
                               std::to_string(c.character) + " (objectsToRender has 4)"),
              c.error);
  }
}

// A body with a plain renderer and a skinned one, three slots each.
std::string materialScene(bool skinned, int slot) {
  // Red and blue are in neither renderer's list at the start, so a replaced slot can be told by
  // its name.
  return R"({"materials": {"base": {}, "trim": {}, "glass": {}, "red": {}, "blue": {}},
    "objects": [{"name": "Body", "components": [
      {"type": "MeshRenderer", "materials": ["base", "trim", "glass"]},
      {"type": "SkinnedMeshRenderer", "materials": ["base", "trim", "glass"]},
      {"type": "LoadPlayer", "isMaterial": true, "isSkinMesh": )" +
         std::string(skinned ? "true" : "false") + R"(, "MaterialLayerNumber": )" + std::to_string(slot) +
         R"(, "materialToRender": ["red", "blue"]}]}]})";
}

// Joins the slots in order with blanks, so that a whole list can be compared as one string such as
// "base blue glass".
std::string names(const MeshRenderer& r) {
  std::string s;
  for (const auto& m : r.getMaterials()) s += (s.empty() ? "" : " ") + m->name;
  return s;
}

// SkinnedMeshRenderer is itself a MeshRenderer, so the first cast matches both kinds and the
// second sorts out the skinned one. If no plain renderer is left, the throw fails the test.
const MeshRenderer& plain(TestWorld& w) {
  for (const auto& c : w.at("/Body").components()) {
    auto* r = dynamic_cast<MeshRenderer*>(c.get());
    if (r && !dynamic_cast<SkinnedMeshRenderer*>(r)) return *r;
  }
  throw std::runtime_error("no plain renderer");
}

TEST(LoadPlayerTest, MaterialPathReplacesOneSlotOfTheChosenRenderer) {
  struct Case {
    const char* name;
    bool skinned;
    int slot;
    int character;
    std::string plainAfter;
    std::string skinnedAfter;
    std::string error;
  };
  // Slots count from 0 and characters from 1: slot 1 with character 2 puts the second material,
  // blue, in place of trim. The two error cases must leave all slots of both renderers as they
  // were.
  const Case cases[] = {
      {"plain, slot 1, character 2", false, 1, 2, "base blue glass", "base trim glass", ""},
      {"skinned, slot 0, character 1", true, 0, 1, "base trim glass", "red trim glass", ""},
      {"character beyond materialToRender", true, 0, 3, "base trim glass", "base trim glass",
       "error: LoadPlayer on /Body: no material for character 3 (materialToRender has 2)"},
      {"slot beyond the renderer's list", false, 3, 1, "base trim glass", "base trim glass",
       "error: LoadPlayer on /Body: material slot 3 does not exist (the renderer has 3)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestWorld w;
    GameConstants::activeCharacter = c.character;
    w.loadJson("GamePlay", materialScene(c.skinned, c.slot));
    w.step();
    // Both renderers are compared in every case, so a change to the wrong one shows up too.
    EXPECT_EQ(names(plain(w)), c.plainAfter);
    EXPECT_EQ(names(w.get<SkinnedMeshRenderer>("/Body")), c.skinnedAfter);
    if (!c.error.empty()) {
      EXPECT_TRUE(w.log().contains(c.error)) << w.log().lines().back();
    }
  }
}

TEST(LoadPlayerTest, MaterialPathWithoutTheRendererIsAnErrorLine) {
  TestWorld w;
  // Body has no renderer at all, while isSkinMesh asks for a skinned one. The step must still
  // complete, and the error line must name the missing type.
  w.loadJson("GamePlay", R"({"materials": {"red": {}}, "objects": [{"name": "Body", "components": [
      {"type": "LoadPlayer", "isMaterial": true, "isSkinMesh": true, "materialToRender": ["red"]}]}]})");
  w.step();
  EXPECT_TRUE(w.log().contains("error: LoadPlayer on /Body: no SkinnedMeshRenderer on this object"));
}

}  // namespace
}  // namespace snow::test
