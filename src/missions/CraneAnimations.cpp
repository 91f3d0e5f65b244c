/*
 * Turns the parts of one machine per frame, picked by GameConstants::activeCharacter. Other code
 * writes the four input values; update scales them by the turn factors and passes each step to
 * drive. No angle is stored here: drive reads it from the part's own rotation and writes the
 * clamped result back, so the next frame continues from there.
 */
#include "missions/CraneAnimations.h"

#include <algorithm>
#include <string>

#include "platform/Animator.h"
#include "platform/SceneObject.h"
#include "state/GameConstants.h"

namespace snow {

namespace {

// The values index both the axis table and the Euler components in drive, so their order must
// match the two.
enum Axis { X = 0, Y = 1, Z = 2 };

// One part: turn, read back, clamp, write the triple in which the clamped
// angle is the only non-zero component (besides `fixedYaw` for the basket).
void drive(SceneObject& part, Axis axis, float stepDegrees, float lo, float hi, float fixedYaw = 0.0f) {
  static const Vec3 kAxes[3] = {math::kRight, math::kUp, math::kForward};
  part.rotateLocal(kAxes[axis], stepDegrees);
  // With a range of 2 to 100, a part at 98 stepped by 5 reads 103 and is written as 100. The clamp
  // also runs at a step of 0, so a part posed outside its range is moved to a bound without any
  // input.
  float angle = std::clamp(part.localEulerAngles()[axis], lo, hi);
  // The angle is written after the yaw, so for a part driven about Y it replaces fixedYaw.
  Vec3 written(0.0f, fixedYaw, 0.0f);
  written[axis] = angle;
  part.setLocalEulerAngles(written);
}

}  // namespace

void CraneAnimations::describe(TypeBuilder<CraneAnimations>& t) {
  t.field("cutterMainBody", &CraneAnimations::cutterMainBody)
      .field("cutterHand", &CraneAnimations::cutterHand)
      .field("cutterTool", &CraneAnimations::cutterTool)
      .field("hammerMainBody", &CraneAnimations::hammerMainBody)
      .field("hammerHand", &CraneAnimations::hammerHand)
      .field("hammerTool", &CraneAnimations::hammerTool)
      .field("excavatorMainBody", &CraneAnimations::excavatorMainBody)
      .field("excavatorHand", &CraneAnimations::excavatorHand)
      .field("excavatorTool", &CraneAnimations::excavatorTool)
      .field("excavatorScoop", &CraneAnimations::excavatorScoop)
      .field("truckBasket", &CraneAnimations::truckBasket)
      .field("drill", &CraneAnimations::drill)
      .field("bodyTurnFactor", &CraneAnimations::bodyTurnFactor)
      .field("handTurnFactor", &CraneAnimations::handTurnFactor)
      .field("toolTurnFactor", &CraneAnimations::toolTurnFactor)
      .field("scoopTurnFactor", &CraneAnimations::scoopTurnFactor)
      .field("basketTurnFactor", &CraneAnimations::basketTurnFactor)
      .field("bodyRotationVal", &CraneAnimations::bodyRotationVal)
      .field("handRotationVal", &CraneAnimations::handRotationVal)
      .field("toolRotationVal", &CraneAnimations::toolRotationVal)
      .field("scoopRotationVal", &CraneAnimations::scoopRotationVal);
  t.op("playDrill", &CraneAnimations::playDrill);
  t.check([](const CraneAnimations& c) -> std::string {
    // Each pointer is paired with its field name so that the message can name the part; the first
    // one unset ends the check.
    const std::pair<const char*, SceneObject*> parts[] = {
        {"cutterMainBody", c.cutterMainBody},       {"cutterHand", c.cutterHand},
        {"cutterTool", c.cutterTool},               {"hammerMainBody", c.hammerMainBody},
        {"hammerHand", c.hammerHand},               {"hammerTool", c.hammerTool},
        {"excavatorMainBody", c.excavatorMainBody}, {"excavatorHand", c.excavatorHand},
        {"excavatorTool", c.excavatorTool},         {"excavatorScoop", c.excavatorScoop},
        {"truckBasket", c.truckBasket}};
    for (const auto& [name, part] : parts)
      if (!part) return std::string("field ") + name + ": every machine part must be set, any machine may be chosen";
    if (!c.drill) return "field drill: the drill must be set";
    // playDrill uses this Animator without a null test.
    if (!c.drill->getComponent<Animator>()) return "field drill: " + c.drill->path() + " needs an Animator (isTrue)";
    return {};
  });
}

void CraneAnimations::update() {
  // Returning before any drive call leaves the parts at their last written angles.
  if (GameConstants::entryCheck) return;
  // An input of 0.5 with a factor of 5 gives 2.5 degrees in this frame.
  float body = bodyRotationVal * bodyTurnFactor;
  float hand = handRotationVal * handTurnFactor;
  float tool = toolRotationVal * toolTurnFactor;
  float scoop = scoopRotationVal * scoopTurnFactor;
  switch (GameConstants::activeCharacter) {
    case 1:  // cutter
      drive(*cutterMainBody, Z, body, 2.0f, 100.0f);
      drive(*cutterHand, X, hand, 50.0f, 120.0f);
      drive(*cutterTool, X, tool, 60.0f, 160.0f);
      break;
    case 2:  // hammer
      drive(*hammerMainBody, Z, body, 2.0f, 100.0f);
      drive(*hammerHand, Y, hand, 5.0f, 45.0f);
      drive(*hammerTool, Y, tool, 2.0f, 45.0f);
      break;
    case 3:  // excavator
      drive(*excavatorMainBody, Z, body, 2.0f, 130.0f);
      drive(*excavatorHand, X, hand, 2.0f, 65.0f);
      drive(*excavatorTool, X, tool, 2.0f, 60.0f);
      drive(*excavatorScoop, X, scoop, 2.0f, 90.0f);
      break;
    case 4:  // basket truck: the body input lifts the basket
      // This takes the raw input with its own factor, so bodyTurnFactor has no effect on the
      // basket. The yaw of -90 is passed on each call because drive would otherwise write 0 there.
      drive(*truckBasket, Z, bodyRotationVal * basketTurnFactor, 50.0f, 100.0f, -90.0f);
      break;
    default:
      break;
  }
}

void CraneAnimations::playDrill(bool val) { drill->getComponent<Animator>()->setBool("isTrue", val); }

}  // namespace snow
