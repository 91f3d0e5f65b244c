// The gameplay fixture for mission tests: a gameplay manager with its
// heads-up display, panels, arrows, dialog and timer; a level loader with
// ten level roots; and the mission objects of levels 1 to 8 as a level's
// scene content would place them. Paths used by the tests:
//   /Truck (tag Player; its colliders Bumper and Cab are tagged Player too)
//   /Robot/Fist (tag Ignore Ragdoll)  /Robot/Shower  /Sounds/Crash
//   /Levels/L<n>/...     /Dialog, /Dialog/Label   /Canvas   /Arrow, /Arrow2
#pragma once

#include <string>

namespace snow::test {

// `extraObjects`: more top-level objects, a JSON list body starting with a
// comma (", {...}, {...}"), for a test's own mission objects.
inline std::string missionScene(const std::string& extraObjects = "") {
  // The literal stops with the "objects" array and the outer object still open, so `extraObjects`
  // lands right after "Levels" as further top-level objects and the final "]}" closes both; with
  // kTestFire, /TestFire becomes a sibling of /Levels. A trailing comma after "Levels" would break
  // the default empty argument. Components name their targets by full path, so renaming or moving
  // an object means changing those strings and the tests' paths too. The starting active flags
  // matter: every nextDestination target begins inactive, so a test can see its checkpoint switch
  // it on, and each fire begins with High on and Medium and Low off.
  return R"JSON({
  "materials": {"stone": {"color": [0.5, 0.5, 0.5, 1]}, "flash": {"color": [1, 0, 0, 1], "emission": 1}},
  "objects": [
    {"name": "GPM", "components": [{"type": "GamePlayManager",
      "player": "/Truck", "robot": "/Robot", "robotShower": "/Robot/Shower",
      "mainCam": "/MainCam", "roboCam": "/RoboCam", "mainCanvas": "/Canvas",
      "carControls": "/Canvas/CarControls", "roboControls": "/Canvas/RoboControls",
      "pausePanel": "/UI/Pause", "levelFailPanel": "/UI/Fail", "levelCompletePanel": "/UI/Complete",
      "confirmPanel": "/UI/Confirm", "rateUsPanel": "/UI/Rate", "unlockPanel": "/UI/Unlock",
      "lm": "/LM", "time": "/Clock", "dialogScript": "/Dialog", "rewardText": "/UI/RewardText",
      "nextBtn": "/UI/Complete/Next", "arrow": "/Arrow", "arrow2": "/Arrow2",
      "radialProgressBar": "/Canvas/Radial", "loadingBar": "/Canvas/Radial/Fill",
      "siren": "/Siren", "changeControlsBtn": "/ChangeControls",
      "BtnSound": "/Sounds/Click", "crashSound": "/Sounds/Crash", "listener": "/MainCam",
      "nativeAd": "/UI/NativeAd"}]},
    {"name": "LM", "components": [{"type": "LevelManager", "gpm": "/GPM",
      "levels": ["/Levels/L1", "/Levels/L2", "/Levels/L3", "/Levels/L4", "/Levels/L5",
                 "/Levels/L6", "/Levels/L7", "/Levels/L8", "/Levels/L9", "/Levels/L10"],
      "startingPoints": ["/Starts/S1", "/Starts/S2", "/Starts/S3", "/Starts/S4", "/Starts/S5",
                         "/Starts/S6", "/Starts/S7", "/Starts/S8", "/Starts/S9", "/Starts/S10"],
      "level1StretcherScene": "/Levels/L1/Stretcher",
      "level2StretcherScene": "/Levels/L2/Stretcher", "level2cutScene": "/Levels/L2/CutScene",
      "level3StretcherScene": "/Levels/L3/Stretcher", "level3Building": "/Levels/L3/Building",
      "level3Stones": "/Levels/L3/Stones",
      "level4StretcherScene": "/Levels/L4/Stretcher", "level4Building": "/Levels/L4/Building",
      "level4Stones": "/Levels/L4/Stones",
      "level5StretcherScene1": "/Levels/L5/Stretcher1", "level5StretcherScene2": "/Levels/L5/Stretcher2",
      "level5SecondObj": "/Levels/L5/SecondObj", "level5cutScene": "/Levels/L5/CutScene",
      "level6StretcherScene1": "/Levels/L6/Stretcher1", "level6StretcherScene2": "/Levels/L6/Stretcher2",
      "level6Building": "/Levels/L6/Building", "level6Building1": "/Levels/L6/SecondObj/Building1",
      "level6Stones": "/Levels/L6/Stones", "level6Stones1": "/Levels/L6/SecondObj/Stones1",
      "level6SecondObj": "/Levels/L6/SecondObj",
      "level7StretcherScene1": "/Levels/L7/Stretcher1", "level7StretcherScene2": "/Levels/L7/Stretcher2",
      "level7SecondObj": "/Levels/L7/SecondObj", "level7FirstObj": "/Levels/L7/FirstObj",
      "level7Building": "/Levels/L7/SecondObj/Car", "level7cutScene": "/Levels/L7/CutScene",
      "level8StretcherScene1": "/Levels/L8/Stretcher1", "level8StretcherScene2": "/Levels/L8/Stretcher2",
      "level8StretcherScene3": "/Levels/L8/Stretcher3", "level8SecondObj1": "/Levels/L8/SecondObj1",
      "level8SecondObj2": "/Levels/L8/SecondObj2", "level8cutScene": "/Levels/L8/CutScene"}]},
    {"name": "Clock", "components": [{"type": "Text"}, {"type": "Timer", "text": "/Clock"}]},
    {"name": "Dialog", "active": false, "components": [{"type": "DialogScript",
       "dialogText": "/Dialog/Label", "gpm": "/GPM"}],
     "children": [{"name": "Label", "components": [{"type": "Text"}]}]},
    {"name": "Truck", "tag": "Player", "active": false, "components": [{"type": "RigidBody"}],
     "children": [{"name": "Bumper", "tag": "Player"}, {"name": "Cab", "tag": "Player"}]},
    {"name": "Robot", "children": [{"name": "Fist", "tag": "Ignore Ragdoll"}, {"name": "Shower", "active": false}]},
    {"name": "MainCam", "active": false, "components": [{"type": "AudioListener"}]},
    {"name": "RoboCam", "active": false},
    {"name": "Canvas", "children": [
      {"name": "CarControls", "active": false}, {"name": "RoboControls", "active": false},
      {"name": "Radial", "children": [{"name": "Fill", "components": [{"type": "Image"}]}]}]},
    {"name": "UI", "children": [
      {"name": "Pause", "active": false}, {"name": "Fail", "active": false},
      {"name": "Complete", "active": false, "children": [{"name": "Next"}]},
      {"name": "Confirm", "active": false}, {"name": "Rate", "active": false},
      {"name": "Unlock", "active": false}, {"name": "NativeAd", "active": false},
      {"name": "RewardText", "components": [{"type": "Text"}]}]},
    {"name": "Arrow", "components": [{"type": "MyLookAt"}]},
    {"name": "Arrow2", "components": [{"type": "MyLookAt"}]},
    {"name": "Siren", "active": false},
    {"name": "ChangeControls"},
    {"name": "Sounds", "children": [
      {"name": "Click", "components": [{"type": "AudioSource"}]},
      {"name": "Crash", "components": [{"type": "AudioSource"}]}]},
    {"name": "Starts", "children": [
      {"name": "S1", "position": [1, 0, 0]}, {"name": "S2", "position": [2, 0, 0]},
      {"name": "S3", "position": [3, 0, 0]}, {"name": "S4", "position": [4, 0, 0]},
      {"name": "S5", "position": [5, 0, 0]}, {"name": "S6", "position": [6, 0, 0]},
      {"name": "S7", "position": [7, 0, 0]}, {"name": "S8", "position": [8, 0, 0]},
      {"name": "S9", "position": [9, 0, 0]}, {"name": "S10", "position": [10, 0, 0]}]},
    {"name": "Levels", "children": [
      {"name": "L1", "active": false, "children": [
        {"name": "Checkpoint", "tag": "basket", "position": [0, 0, 10], "components": [
          {"type": "DestinationPoint", "gpm": "/GPM", "nextDestination": "/Levels/L1/Goal"}]},
        {"name": "Goal", "tag": "box", "active": false, "position": [0, 0, 20], "components": [
          {"type": "DestinationPoint", "gpm": "/GPM"}]},
        {"name": "Fire", "components": [{"type": "MyParticleSystem", "gpm": "/GPM",
           "fireHigh": "/Levels/L1/Fire/High", "fireMedium": "/Levels/L1/Fire/Medium", "fireLow": "/Levels/L1/Fire/Low"}],
         "children": [{"name": "High"}, {"name": "Medium", "active": false}, {"name": "Low", "active": false}]},
        {"name": "Stretcher", "active": false}]},
      {"name": "L2", "active": false, "children": [
        {"name": "CutScene"},
        {"name": "Checkpoint", "tag": "basket", "components": [
          {"type": "DestinationPoint", "gpm": "/GPM", "nextDestination": "/Levels/L2/Goal"}]},
        {"name": "Goal", "tag": "box", "active": false, "components": [{"type": "DestinationPoint", "gpm": "/GPM"}]},
        {"name": "Fire", "components": [{"type": "MyParticleSystem", "gpm": "/GPM",
           "fireHigh": "/Levels/L2/Fire/High", "fireMedium": "/Levels/L2/Fire/Medium", "fireLow": "/Levels/L2/Fire/Low"}],
         "children": [{"name": "High"}, {"name": "Medium", "active": false}, {"name": "Low", "active": false}]},
        {"name": "Stretcher", "active": false}]},
      {"name": "L3", "active": false, "children": [
        {"name": "Checkpoint", "tag": "basket", "components": [
          {"type": "DestinationPoint", "gpm": "/GPM", "nextDestination": "/Levels/L3/Goal"}]},
        {"name": "Building", "tag": "fire", "components": [{"type": "DestinationPoint", "gpm": "/GPM"}]},
        {"name": "Stones", "active": false},
        {"name": "Goal", "tag": "box", "active": false, "components": [{"type": "DestinationPoint", "gpm": "/GPM"}]},
        {"name": "Stretcher", "active": false}]},
      {"name": "L4", "active": false, "children": [
        {"name": "Checkpoint", "tag": "basket", "components": [
          {"type": "DestinationPoint", "gpm": "/GPM", "nextDestination": "/Levels/L4/Goal"}]},
        {"name": "Building", "tag": "fire", "components": [{"type": "DestinationPoint", "gpm": "/GPM"}]},
        {"name": "Stones", "active": false},
        {"name": "Goal", "tag": "box", "active": false, "components": [{"type": "DestinationPoint", "gpm": "/GPM"}]},
        {"name": "Stretcher", "active": false}]},
      {"name": "L5", "active": false, "children": [
        {"name": "CutScene"},
        {"name": "Checkpoint", "tag": "basket", "components": [
          {"type": "DestinationPoint", "gpm": "/GPM", "nextDestination": "/Levels/L5/Pump"}]},
        {"name": "Pump", "active": false, "components": [{"type": "MyParticleSystem", "gpm": "/GPM",
           "fireHigh": "/Levels/L5/Pump/High", "fireMedium": "/Levels/L5/Pump/Medium", "fireLow": "/Levels/L5/Pump/Low"}],
         "children": [{"name": "High"}, {"name": "Medium", "active": false}, {"name": "Low", "active": false}]},
        {"name": "Stretcher1", "active": false},
        {"name": "SecondObj", "active": false, "children": [
          {"name": "Goal", "tag": "box", "position": [5, 0, 5], "components": [{"type": "DestinationPoint", "gpm": "/GPM"}]},
          {"name": "Shop", "components": [{"type": "MyParticleSystem", "gpm": "/GPM",
             "fireHigh": "/Levels/L5/SecondObj/Shop/High", "fireMedium": "/Levels/L5/SecondObj/Shop/Medium",
             "fireLow": "/Levels/L5/SecondObj/Shop/Low"}],
           "children": [{"name": "High"}, {"name": "Medium", "active": false}, {"name": "Low", "active": false}]}]},
        {"name": "Stretcher2", "active": false}]},
      {"name": "L6", "active": false, "children": [
        {"name": "Checkpoint", "tag": "basket", "components": [
          {"type": "DestinationPoint", "gpm": "/GPM", "nextDestination": "/Levels/L6/Goal1"}]},
        {"name": "Building", "tag": "fire", "components": [{"type": "DestinationPoint", "gpm": "/GPM"}]},
        {"name": "Stones", "active": false},
        {"name": "Goal1", "tag": "box", "active": false, "components": [{"type": "DestinationPoint", "gpm": "/GPM"}]},
        {"name": "Stretcher1", "active": false},
        {"name": "SecondObj", "active": false, "children": [
          {"name": "Building1", "tag": "fire", "components": [{"type": "DestinationPoint", "gpm": "/GPM"}]},
          {"name": "Stones1", "active": false},
          {"name": "Goal2", "tag": "box", "components": [{"type": "DestinationPoint", "gpm": "/GPM"}]}]},
        {"name": "Stretcher2", "active": false}]},
      {"name": "L7", "active": false, "children": [
        {"name": "CutScene"},
        {"name": "Checkpoint", "tag": "basket", "components": [
          {"type": "DestinationPoint", "gpm": "/GPM", "nextDestination": "/Levels/L7/FirstObj"}]},
        {"name": "FirstObj", "active": false, "children": [
          {"name": "CarFire", "components": [{"type": "MyParticleSystem", "gpm": "/GPM",
             "fireHigh": "/Levels/L7/FirstObj/CarFire/High", "fireMedium": "/Levels/L7/FirstObj/CarFire/Medium",
             "fireLow": "/Levels/L7/FirstObj/CarFire/Low"}],
           "children": [{"name": "High"}, {"name": "Medium", "active": false}, {"name": "Low", "active": false}]}]},
        {"name": "Stretcher1", "active": false},
        {"name": "SecondObj", "active": false, "children": [
          {"name": "Car", "tag": "fire", "components": [{"type": "DestinationPoint", "gpm": "/GPM"}]},
          {"name": "Goal", "tag": "box", "components": [{"type": "DestinationPoint", "gpm": "/GPM"}]}]},
        {"name": "Stretcher2", "active": false}]},
      {"name": "L8", "active": false, "children": [
        {"name": "CutScene"},
        {"name": "Checkpoint", "tag": "basket", "components": [
          {"type": "DestinationPoint", "gpm": "/GPM", "nextDestination": "/Levels/L8/Goal"}]},
        {"name": "Goal", "tag": "box", "active": false, "components": [{"type": "DestinationPoint", "gpm": "/GPM"}]},
        {"name": "Fire", "components": [{"type": "MyParticleSystem", "gpm": "/GPM",
           "fireHigh": "/Levels/L8/Fire/High", "fireMedium": "/Levels/L8/Fire/Medium", "fireLow": "/Levels/L8/Fire/Low"}],
         "children": [{"name": "High"}, {"name": "Medium", "active": false}, {"name": "Low", "active": false}]},
        {"name": "Stretcher1", "active": false},
        {"name": "SecondObj1", "active": false, "children": [
          {"name": "Shop", "components": [{"type": "MyParticleSystem", "gpm": "/GPM",
             "fireHigh": "/Levels/L8/SecondObj1/Shop/High", "fireMedium": "/Levels/L8/SecondObj1/Shop/Medium",
             "fireLow": "/Levels/L8/SecondObj1/Shop/Low"}],
           "children": [{"name": "High"}, {"name": "Medium", "active": false}, {"name": "Low", "active": false}]}]},
        {"name": "Stretcher2", "active": false},
        {"name": "SecondObj2", "active": false},
        {"name": "Stretcher3", "active": false}]},
      {"name": "L9", "active": false},
      {"name": "L10", "active": false}]}
  )JSON" + extraObjects + "]}";
}

}  // namespace snow::test
