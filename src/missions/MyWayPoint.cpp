#include "missions/MyWayPoint.h"

#include <algorithm>
#include <string>

#include "platform/Clock.h"
#include "platform/SceneObject.h"
#include "platform/World.h"

namespace snow {

void MyWayPoint::describe(TypeBuilder<MyWayPoint>& t) {
  t.field("waypoints", &MyWayPoint::waypoints)
      .field("path", &MyWayPoint::path)
      .field("num", &MyWayPoint::num)
      .field("minDistance", &MyWayPoint::minDistance)
      .field("speed", &MyWayPoint::speed)
      .field("rand", &MyWayPoint::rand)
      .field("go", &MyWayPoint::go)
      .field("reverse", &MyWayPoint::reverse);
  t.op("Move", &MyWayPoint::Move);
  t.check([](const MyWayPoint& w) -> std::string {
    if (!w.path) return "field path: a waypoint mover needs the object whose children are its waypoints";
    int children = static_cast<int>(w.path->childCount());
    if (children == 0) return "field path: " + w.path->path() + " has no children to walk to";
    if (w.num < 0 || w.num >= children)
      return "field num: " + std::to_string(w.num) + " is not a child index of " + w.path->path() + " (0 to " +
             std::to_string(children - 1) + ")";
    if (w.rand && w.waypoints.empty()) return "field waypoints: random mode draws from its length, which is 0";
    if (w.rand && static_cast<int>(w.waypoints.size()) > children)
      return "field waypoints: random mode draws up to " + std::to_string(w.waypoints.size()) + " but " +
             w.path->path() + " has only " + std::to_string(children) + " children";
    return {};
  });
}

void MyWayPoint::start() {
  num = reverse ? static_cast<int>(path->childCount()) - 1 : 0;
}

void MyWayPoint::update() {
  int last = static_cast<int>(path->childCount()) - 1;
  if (last < 0) return;  // the path lost its children while running
  num = std::clamp(num, 0, last);
  float d = glm::distance(object().position(), path->child(static_cast<size_t>(num))->position());
  if (!go) return;
  if (d > minDistance) {
    Move();
    return;
  }
  // Arrived; the mover travels again from the next frame.
  if (rand) {
    // May draw the waypoint it stands at; it then draws again next frame.
    // The load rule keeps waypoints non-empty in random mode; one switched to
    // random mode later with none draws the first waypoint, not from [0, -1].
    int bound = static_cast<int>(waypoints.size());
    num = bound > 0 ? std::uniform_int_distribution<int>(0, bound - 1)(random_) : 0;
    return;
  }
  if (reverse) {
    num = num == 0 ? last : num - 1;  // endless backward loop
  } else if (num == last) {
    go = false;  // the walk ends at the last waypoint
    num = 0;
  } else {
    num += 1;
  }
}

void MyWayPoint::Move() {
  // Also a scene operation: with no target at num there is nowhere to go.
  SceneObject* target = path && num >= 0 ? path->child(static_cast<size_t>(num)) : nullptr;
  if (!target) return;
  SceneObject& self = object();
  self.lookAt(target->position());
  float dt = static_cast<float>(world().clock().deltaTime());
  self.setPosition(self.position() + self.forward() * speed * dt);
}

}  // namespace snow
