// Moves its object along the children of `path` at `speed` units per
// second, in straight lines, turning at once at each waypoint: forwards
// once (stopping at the last with num back at 0), backwards in an endless
// loop (`reverse`), or to random waypoints (`rand`). Civilians and other
// walkers carry it; the pickup vehicle's walk back sets reverse and go.
//
// Scene rule, checked at load: path has at least one child, num is one of
// its child indexes, and in random mode waypoints has between one and the
// number of children elements (only its length bounds the draw).
#pragma once

#include <random>
#include <vector>

#include "platform/Component.h"
#include "platform/RandomSeed.h"
#include "platform/TypeRegistry.h"

namespace snow {

class SceneObject;

class MyWayPoint : public Behaviour {
 public:
  static void describe(TypeBuilder<MyWayPoint>& t);

  // --- fields ---
  std::vector<SceneObject*> waypoints;  // only its length is used: the random bound
  SceneObject* path = nullptr;          // the waypoints are its children, in order
  int num = 0;                          // index of the child that is the target
  float minDistance = 0.0f;             // arrival radius, world units
  float speed = 0.0f;                   // world units per second
  bool rand = false;
  bool go = true;
  bool reverse = false;

  // One frame of travel toward the current target.
  void Move();

  // The scene calls this once before the first frame: the first target.
  void start() override;
  // Every frame: travel, or pick the next target on arrival.
  void update() override;

 private:
  std::mt19937 random_{nextRandomSeed()};  // from the run's seed (platform/RandomSeed.h)
};

}  // namespace snow
