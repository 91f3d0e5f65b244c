#include "physics/CharacterController.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "physics/WaterJet.h"
#include "platform/Animator.h"
#include "platform/Audio.h"
#include "platform/Clock.h"
#include "platform/Input.h"
#include "platform/Physics.h"
#include "platform/SceneObject.h"
#include "platform/World.h"
#include "state/GameConstants.h"

namespace snow {

void CharacterController::describe(TypeBuilder<CharacterController>& t) {
  t.field("cameraObject", &CharacterController::cameraObject)
      .field("lookSensitivity", &CharacterController::lookSensitivity)
      .field("minPitch", &CharacterController::minPitch)
      .field("maxPitch", &CharacterController::maxPitch)
      .field("moveSpeed", &CharacterController::moveSpeed)
      .field("turnRate", &CharacterController::turnRate)
      .field("jumpSpeed", &CharacterController::jumpSpeed)
      .field("punchSeconds", &CharacterController::punchSeconds)
      .field("aimSensitivity", &CharacterController::aimSensitivity, 0.0f, 100.0f);
  t.op("jump", &CharacterController::jump).op("punch", &CharacterController::punch);
}

AudioSource* sourceOf(const SceneObject& o, std::string_view clip) {
  for (const auto& c : o.components())
    if (auto* s = dynamic_cast<AudioSource*>(c.get()); s && s->clip == clip && s->isLive()) return s;
  return nullptr;
}

void CharacterController::start() {
  if (!cameraObject) return;
  Vec3 e = cameraObject->localEulerAngles();
  yaw_ = e.y;
  // Euler read-back lies in [0, 360); pitch is kept in (-180, 180].
  pitch_ = e.x > 180.0f ? e.x - 360.0f : e.x;
}

void CharacterController::update() {
  float dt = static_cast<float>(world().clock().deltaTime());
  const Input& in = world().input();
  // Keys act on the press, not while held.
  bool space = in.key(Key::Space);
  if (space && !spaceWasDown_) jump();
  spaceWasDown_ = space;
  bool f = in.key(Key::F);
  if (f && !fWasDown_) punch();
  fWasDown_ = f;

  if (punchLeft_ > 0.0f && dt > 0.0f) {
    punchLeft_ -= dt;
    if (punchLeft_ <= 0.0f) {
      punchLeft_ = 0.0f;
      if (auto* anim = object().getComponent<Animator>()) anim->setBool("isPunching", false);
    }
  }
  if (dt > 0.0f) walk(dt);
  aimInput();
  holdJet();
  cameraInput();
}

void CharacterController::aimInput() {
  // isRoboActive is true while the truck is in play.
  if (GameConstants::isRoboActive) return;
  float dy = world().input().axis("Mouse Y");
  if (dy == 0.0f) return;
  std::vector<WaterJet*> jets;
  object().getComponentsInChildren(jets, true);
  for (WaterJet* j : jets) j->raiseAim(dy * aimSensitivity);
}

void CharacterController::holdJet() {
  // The forearm follows the live jet's aim (its object's forward, tipped up
  // by its elevation, as the physics launches the droplets), so the stream
  // leaves along the arm. Only the drawn arm moves: the jet's origin and
  // droplets are the jet object's own.
  auto* anim = object().getComponent<Animator>();
  if (!anim) return;
  std::vector<WaterJet*> jets;
  object().getComponentsInChildren(jets, false);
  for (WaterJet* j : jets) {
    if (!j->isLive()) continue;
    const float tilt = glm::radians(std::clamp(j->elevation, -30.0f, 60.0f));
    anim->setIKAim(j->object().rotation() * Vec3(0.0f, std::sin(tilt), std::cos(tilt)));
    return;
  }
}

void CharacterController::walk(float dt) {
  RigidBody* body = object().getComponent<RigidBody>();
  if (!body || body->isKinematic()) {
    jumpWanted_ = false;
    rise_ = 0.0f;
    airborne_ = 0.0f;
    return;
  }
  const Input& in = world().input();
  float move = std::clamp(in.axis("Vertical") + in.axis("Throttle"), -1.0f, 1.0f);
  float turn = std::clamp(in.axis("Horizontal") + in.axis("Steer"), -1.0f, 1.0f);
  // The body's rotation is frozen so the robot never topples; turning sets
  // the rotation directly, about world up only.
  if (turn != 0.0f) {
    Vec3 e = object().eulerAngles();
    object().setEulerAngles(Vec3(0.0f, math::wrap360(e.y + turn * turnRate * dt), 0.0f));
  }
  Vec3 forward = object().forward();
  forward.y = 0.0f;
  if (glm::length(forward) > 1e-4f) forward = glm::normalize(forward);
  float vy = body->velocity.y;
  // Standing: the physics layer found something under the robot at its last
  // step. A robot that just walked off an edge may still jump for a moment,
  // as players expect; one in the air from a jump may not, however slowly
  // it rises at the top of its arc.
  airborne_ = body->onGround ? 0.0f : airborne_ + dt;
  if (jumpWanted_ && airborne_ <= kLedgeGraceSeconds && rise_ <= 0.0f) {
    vy = jumpSpeed;
    rise_ = jumpSpeed;
    airborne_ = kLedgeGraceSeconds + dt;
  } else if (rise_ > 0.0f) {
    // Rising from a jump while walking into an ice rock or a wall: the
    // contact's friction would eat the take-off within a few steps and hold
    // the robot at the foot of what it jumps. It keeps a free jump's speed.
    rise_ = std::max(0.0f, rise_ - kGravity * dt);
    vy = std::max(vy, rise_);
  }
  jumpWanted_ = false;
  body->setVelocity(forward * (move * moveSpeed) + Vec3(0.0f, vy, 0.0f));
  // A step sounds every stride while the robot walks on the ground.
  bool walking = (std::fabs(move) > 0.1f || std::fabs(turn) > 0.5f) && std::fabs(body->velocity.y) < 0.5f;
  strideLeft_ = walking ? strideLeft_ - dt : 0.0f;
  if (walking && strideLeft_ <= 0.0f) {
    strideLeft_ += kStrideSeconds;
    if (AudioSource* step = sourceOf(object(), "footstep")) step->play();
  }
}

void CharacterController::jump() { jumpWanted_ = true; }

void CharacterController::punch() {
  if (punchLeft_ > 0.0f) return;
  punchLeft_ = punchSeconds;
  if (auto* anim = object().getComponent<Animator>()) anim->setBool("isPunching", true);
  if (AudioSource* hit = sourceOf(object(), "punch")) hit->play();
}

void CharacterController::cameraInput() {
  // isRoboActive is true while the truck is in play: the robot's camera
  // must not swing with look input meant for the truck.
  if (GameConstants::isRoboActive || !cameraObject) return;
  float dx = world().input().axis("Mouse X");
  float dy = world().input().axis("Mouse Y");
  if (dx == 0.0f && dy == 0.0f) return;
  yaw_ = math::wrap360(yaw_ + dx * lookSensitivity);
  // Mouse up looks up: a negative pitch about the right axis.
  pitch_ = std::clamp(pitch_ - dy * lookSensitivity, minPitch, maxPitch);
  cameraObject->setLocalEulerAngles(Vec3(pitch_, yaw_, 0.0f));
}

}  // namespace snow
