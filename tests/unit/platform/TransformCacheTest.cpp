// Kept world transforms against the same transforms worked out from the
// local ones by walking to the root, after each kind of change: a parent
// that moves, turns or scales, a re-parent (keeping the world placement or
// not), a deactivated branch, world-space setters on a child.
#include <gtest/gtest.h>

#include <functional>

#include <glm/gtc/matrix_transform.hpp>

#include "support/Near.h"
#include "support/TestWorld.h"

namespace snow::test {
namespace {

// Local-to-world from the local transforms alone, nothing kept.
glm::mat4 walkToRoot(const SceneObject& o) {
  // Read from the right: a point is scaled first, then turned, then moved.
  glm::mat4 local = glm::translate(glm::mat4(1.0f), o.localPosition()) * glm::mat4_cast(o.localRotation()) *
                    glm::scale(glm::mat4(1.0f), o.localScale());
  // The parent's matrix goes on the left, so the object's own transform applies before its
  // ancestors'.
  return o.parent() ? walkToRoot(*o.parent()) * local : local;
}

// Worked out from the quaternions and not from the matrix, because an uneven scale above a turned
// child shears the matrix and no clean rotation can be read from it. Normalising at each level
// keeps rounding errors from growing with depth.
Quat rotationToRoot(const SceneObject& o) {
  return o.parent() ? glm::normalize(rotationToRoot(*o.parent()) * o.localRotation()) : o.localRotation();
}

// Multiplies axis by axis and ignores the turns in between, so below a turned object with an
// uneven scale this is not the true size along the world axes.
Vec3 scaleToRoot(const SceneObject& o) {
  return o.parent() ? scaleToRoot(*o.parent()) * o.localScale() : o.localScale();
}

// Compares each world-space getter with its own walk to the root, so one stale value shows even
// when the others are right. The reads also leave the transforms kept, which the tests rely on
// before they make a change.
void expectMatchesWalk(const SceneObject& o) {
  SCOPED_TRACE(o.path());
  glm::mat4 want = walkToRoot(o);
  const glm::mat4& got = o.localToWorld();
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) EXPECT_NEAR(got[c][r], want[c][r], 1e-4f) << "column " << c << " row " << r;
  expectVecNear(o.position(), Vec3(want[3]), 1e-4f);
  Quat q = rotationToRoot(o);
  // q and -q are the same rotation, so only the size of the dot product counts.
  EXPECT_NEAR(std::fabs(glm::dot(o.rotation(), q)), 1.0f, 1e-5f);
  expectVecNear(o.lossyScale(), scaleToRoot(o), 1e-5f);
  expectVecNear(o.transformPoint({1, 2, 3}), Vec3(want * Vec4(1, 2, 3, 1)), 1e-3f);
  // Goes back from the world point to the local one, which fails if the inverse is stale while the
  // forward matrix is fresh.
  expectVecNear(o.inverseTransformPoint(Vec3(want * Vec4(1, 2, 3, 1))), {1, 2, 3}, 1e-3f);
}

// Root -> Arm -> Hand -> Finger, and Other beside them.
struct Tree {
  // The parents are set with false, so the local values stay as they are, and the placements
  // follow after that. The arm's uneven scale above the turned finger gives the finger a sheared
  // world matrix, the hardest case for the comparison.
  explicit Tree(TestWorld& w)
      : root(w.engine().createObject("Root")),
        arm(w.engine().createObject("Arm")),
        hand(w.engine().createObject("Hand")),
        finger(w.engine().createObject("Finger")),
        other(w.engine().createObject("Other")) {
    arm.setParent(&root, false);
    hand.setParent(&arm, false);
    finger.setParent(&hand, false);
    root.setLocalPosition({1, 2, 3});
    root.setLocalEulerAngles({0, 30, 0});
    arm.setLocalPosition({0, 1, 2});
    arm.setLocalEulerAngles({10, 0, 20});
    arm.setLocalScale({2, 1, 0.5f});
    hand.setLocalPosition({0.5f, 0, 1});
    finger.setLocalPosition({0, 0.25f, 0.25f});
    finger.setLocalEulerAngles({0, 0, 45});
    other.setLocalPosition({-4, 0, 7});
    other.setLocalEulerAngles({0, -60, 0});
    other.setLocalScale({1, 3, 1});
  }
  std::vector<SceneObject*> all() { return {&root, &arm, &hand, &finger, &other}; }
  // References to objects made through the world's engine: a Tree must not be used after its
  // TestWorld is gone.
  SceneObject& root;
  SceneObject& arm;
  SceneObject& hand;
  SceneObject& finger;
  SceneObject& other;
};

struct Case {
  const char* name;
  std::function<void(Tree&)> change;
  // Checked both ways: an object not named here must keep its version. When the hand moves under
  // Other, for example, Other gains a child but has not moved.
  std::vector<std::string> moved;  // objects whose transform version must go up
};

TEST(TransformCache, KeptWorldTransformsMatchTheWalkToTheRootAfterEveryKindOfChange) {
  const std::vector<Case> cases = {
      {"root moves", [](Tree& t) { t.root.setLocalPosition({5, -1, 2}); }, {"Root", "Arm", "Hand", "Finger"}},
      {"root turns", [](Tree& t) { t.root.setLocalEulerAngles({15, 90, -30}); }, {"Root", "Arm", "Hand", "Finger"}},
      {"arm scales", [](Tree& t) { t.arm.setLocalScale({0.5f, 4, 1}); }, {"Arm", "Hand", "Finger"}},
      {"hand turns in place", [](Tree& t) { t.hand.rotateLocal({0, 1, 0}, 70); }, {"Hand", "Finger"}},
      {"hand placed in the world", [](Tree& t) { t.hand.setPosition({9, 9, 9}); }, {"Hand", "Finger"}},
      {"hand turned in the world", [](Tree& t) { t.hand.setRotation(math::euler({0, 45, 0})); }, {"Hand", "Finger"}},
      {"hand orbits a point", [](Tree& t) { t.hand.rotateAround({0, 0, 0}, {0, 1, 0}, 90); }, {"Hand", "Finger"}},
      {"hand looks at a point", [](Tree& t) { t.hand.lookAt({20, 0, 0}); }, {"Hand", "Finger"}},
      {"hand re-parented keeping its place", [](Tree& t) { t.hand.setParent(&t.other, true); }, {"Hand", "Finger"}},
      {"hand re-parented keeping its local transform", [](Tree& t) { t.hand.setParent(&t.other, false); },
       {"Hand", "Finger"}},
      {"hand made a top object", [](Tree& t) { t.hand.setParent(nullptr, false); }, {"Hand", "Finger"}},
      {"arm deactivated, then the root moves",
       [](Tree& t) {
         // The arm's branch is inactive when the root moves, yet it must still follow: skipping
         // inactive children would leave them with old placements.
         t.arm.setActive(false);
         t.root.setLocalPosition({0, 10, 0});
       },
       {"Root", "Arm", "Hand", "Finger"}},
      {"finger moves twice before anyone looks",
       [](Tree& t) {
         // Nothing reads the finger between the two changes, so the second one finds it already
         // out of date and must still end up in the result.
         t.finger.setLocalPosition({1, 1, 1});
         t.finger.setLocalPosition({2, 2, 2});
       },
       {"Finger"}},
      {"a deep child moves, then the root", [](Tree& t) {
         t.finger.setLocalPosition({1, 0, 0});
         (void)t.finger.position();
         // The read just before has the finger's transform kept again, so this change two levels
         // further up has to make it stale a second time.
         t.root.setLocalScale({2, 2, 2});
       },
       {"Root", "Arm", "Hand", "Finger"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh world for each case, so no change builds on an earlier one.
    TestWorld w;
    Tree t(w);
    // Every transform is read (and kept) before the change.
    for (SceneObject* o : t.all()) expectMatchesWalk(*o);
    std::map<std::string, uint64_t> before;
    for (SceneObject* o : t.all()) before[o->name()] = o->transformVersion();
    c.change(t);
    for (SceneObject* o : t.all()) {
      // The transforms are read before the version is compared, so the version must still differ
      // after the new values have been worked out.
      expectMatchesWalk(*o);
      bool shouldMove = std::find(c.moved.begin(), c.moved.end(), o->name()) != c.moved.end();
      EXPECT_EQ(o->transformVersion() != before[o->name()], shouldMove) << o->name();
    }
  }
}

// Reading a transform never counts as a move; a second change while nobody
// looked still shows as a change after the next look.
TEST(TransformCache, TheVersionGoesUpOnMovesOnly) {
  TestWorld w;
  Tree t(w);
  (void)t.finger.position();
  uint64_t v = t.finger.transformVersion();
  for (int i = 0; i < 3; ++i) (void)t.finger.localToWorld();
  EXPECT_EQ(t.finger.transformVersion(), v);
  t.root.setLocalPosition({0, 0, 0});
  // Nothing has read the finger's placement since the root moved: asking for the version alone
  // must reveal a move made by an ancestor.
  EXPECT_NE(t.finger.transformVersion(), v);
  v = t.finger.transformVersion();
  t.arm.setLocalPosition({3, 3, 3});  // not looked at in between
  expectMatchesWalk(t.finger);
  (void)t.finger.position();
  t.arm.setLocalPosition({4, 4, 4});
  // v dates from before both arm moves. The look in between must not bring the version back to it.
  EXPECT_NE(t.finger.transformVersion(), v);
  expectMatchesWalk(t.finger);
}

}  // namespace
}  // namespace snow::test
