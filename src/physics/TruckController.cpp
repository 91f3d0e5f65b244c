/*
 * Turns the input axes into throttle and steering each frame, then drives the engine and tyre
 * sounds from speed and skid. RaycastTruck reads those inputs in the physics tick and reports the
 * motion back after the step, so the sounds follow the last published step.
 */
#include "physics/TruckController.h"

#include <algorithm>
#include <cmath>

#include "physics/CharacterController.h"
#include "platform/Audio.h"
#include "platform/Input.h"
#include "platform/Physics.h"
#include "platform/SceneObject.h"
#include "platform/World.h"

namespace snow {

void TruckController::describe(TypeBuilder<TruckController>& t) {
  t.field("maxSpeed", &TruckController::maxSpeed, 0.5f, 100.0f)
      .field("maxReverse", &TruckController::maxReverse, 0.0f, 50.0f)
      .field("acceleration", &TruckController::acceleration, 0.0f, 50.0f)
      .field("braking", &TruckController::braking, 0.0f, 100.0f)
      .field("drag", &TruckController::drag, 0.0f, 50.0f)
      .field("maxSteer", &TruckController::maxSteer, 0.0f, 60.0f)
      .field("steerAtTopSpeed", &TruckController::steerAtTopSpeed, 0.0f, 60.0f)
      .field("steerRate", &TruckController::steerRate, 1.0f, 2000.0f)
      .field("rollInfluence", &TruckController::rollInfluence, 0.0f, 4.0f)
      .field("reversePause", &TruckController::reversePause, 0.0f, 5.0f)
      .field("suspensionRest", &TruckController::suspensionRest, 0.05f, 2.0f)
      .field("suspensionStiffness", &TruckController::suspensionStiffness, 1.0f, 500.0f)
      .field("wheels", &TruckController::wheels);
  // An empty string means the check passed; other text is the complaint.
  t.check([](const TruckController& c) {
    return c.object().getComponent<RigidBody>() ? std::string()
                                                : std::string("needs a RigidBody on the same object");
  });
}

void TruckController::update() {
  const Input& in = world().input();
  // Either axis works alone; together they add up and saturate, so 0.8 and 0.7 give 1.
  throttle_ = std::clamp(in.axis("Vertical") + in.axis("Throttle"), -1.0f, 1.0f);
  steer_ = std::clamp(in.axis("Horizontal") + in.axis("Steer"), -1.0f, 1.0f);
  RigidBody* body = object().getComponent<RigidBody>();
  // Zeroed before sound() runs, so a kinematic truck's engine volume rests at 0.45.
  if (body && body->isKinematic()) {
    throttle_ = 0.0f;
    steer_ = 0.0f;
  }
  sound();
}

void TruckController::sound() {
  // The engine note rises with the road speed and swells with the throttle.
  if (AudioSource* engine = sourceOf(object(), "engine")) {
    // Reversing counts as speed too: -10 with a maxSpeed of 20 gives 0.5, halfway between the two
    // pitches.
    float pace = std::min(1.0f, std::fabs(speed_) / std::max(1.0f, maxSpeed));
    engine->setPitch(kIdlePitch + (kTopPitch - kIdlePitch) * pace);
    float volume = 0.45f + 0.3f * std::fabs(throttle_);
    // Skips tiny changes; 0.02 of volume is about 0.07 of throttle.
    if (std::fabs(volume - engine->volume()) > 0.02f) engine->setVolume(volume);
  }
  // Tyres squeal while they slide, with some hysteresis so the sound does
  // not stutter at the edge of grip.
  if (AudioSource* tyres = sourceOf(object(), "skid")) {
    // Between the two sets of limits nothing changes: at speed 5, a skid of 0.2 neither starts the
    // squeal nor stops it.
    bool sliding = std::fabs(speed_) > 2.0f && skid_ > 0.3f;
    bool held = std::fabs(speed_) > 1.0f && skid_ > 0.15f;
    if (sliding && !tyres->playing)
      tyres->play();
    else if (!held && tyres->playing)
      tyres->stop();
  }
}

// The count and last loss are kept even without a crash source. Losses under 5.25 play at 0.35.
void TruckController::reportCrash(float speedLost) {
  ++crashes_;
  lastCrash_ = speedLost;
  if (AudioSource* bang = sourceOf(object(), "crash")) {
    // Louder the harder the blow; a full-speed one at full volume.
    bang->setVolume(std::clamp(speedLost / 15.0f, 0.35f, 1.0f));
    bang->play();
  }
}

// update() does not refresh the inputs while disabled, so the last ones would otherwise linger.
void TruckController::onDisable() {
  throttle_ = 0.0f;
  steer_ = 0.0f;
}

}  // namespace snow
