/*
 * Turns a player's entry into a delayed end of the level. onTriggerEnter picks the role from this
 * object's own tag, freezes the vehicle at once and schedules LevelFail or Complete by name. After
 * a hit, changeMaterial and changeMaterial2 keep scheduling each other, swapping the renderer
 * between the flash material and the one start() saved, so start() has to run before the first
 * hit.
 */
#include "missions/Obstacles.h"

#include <string>

#include "gameplay/GamePlayManager.h"
#include "missions/SceneSwitch.h"
#include "platform/Animator.h"
#include "platform/Audio.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Render.h"
#include "platform/SceneObject.h"
#include "platform/World.h"

namespace snow {

using missions::hide;
using missions::show;

namespace {
// A full blink takes 1 s: the flash material shows at 0, 1 and 2 s after a hit, the obstacle's own
// at 0.5, 1.5 and 2.5 s, and LevelFail falls due at 3 s.
constexpr float kBlinkHalfSeconds = 0.5f;
constexpr float kEndDelaySeconds = 3.0f;

// The player's vehicle stops dead: physics no longer moves it.
void freeze(SceneObject& vehicle) {
  // Searches upwards too, since the collider that entered may sit on a child of the object holding
  // the body.
  if (auto* body = vehicle.getComponentInParent<RigidBody>()) body->setKinematic(true);
}
}  // namespace

void Obstacles::describe(TypeBuilder<Obstacles>& t) {
  t.field("gpm", &Obstacles::gpm)
      .field("materialToRender", &Obstacles::materialToRender)
      .field("objectMaterial", &Obstacles::objectMaterial)  // overwritten from the renderer at start
      .field("isAnimator", &Obstacles::isAnimator);
  // invoke() is given these same strings below, so rename an operation in both places.
  t.op("changeMaterial", &Obstacles::changeMaterial)
      .op("changeMaterial2", &Obstacles::changeMaterial2)
      .op("LevelFail", &Obstacles::LevelFail)
      .op("Complete", &Obstacles::Complete);
  t.check([](const Obstacles& o) -> std::string {
    if (!o.gpm) return "field gpm: an obstacle or finish trigger needs the gameplay manager";
    // Other tags, the finish trigger's included, need only gpm; the blink and animator rules are
    // for obstacles.
    if (!o.object().compareTag("obstacle")) return {};
    if (!o.object().getComponent<MeshRenderer>())
      return "an obstacle (tag obstacle) needs a MeshRenderer on its object to blink";
    if (!o.materialToRender) return "field materialToRender: an obstacle (tag obstacle) needs its flash material";
    if (o.isAnimator && !o.object().getComponentInParent<Animator>())
      return "field isAnimator: no Animator on the obstacle or an ancestor to stop";
    return {};
  });
}

void Obstacles::start() {
  // Without a renderer, objectMaterial keeps the value it already had.
  if (auto* r = object().getComponent<MeshRenderer>()) objectMaterial = r->material();
}

void Obstacles::onTriggerEnter(SceneObject& other) {
  Log& log = world().log();
  log.info("Obstacles:OnTriggerEnter: other is: " + other.name());
  if (object().compareTag("obstacle") && other.compareTag("Player")) {
    log.info(std::string("player triggered ") + (isAnimator ? "True" : "False"));
    freeze(other);
    changeMaterial();  // the blinking starts at once
    if (gpm->crashSound) gpm->crashSound->play();
    if (isAnimator) {
      log.info("stop");
      // Speed zero holds the animation at its current pose.
      if (auto* anim = object().getComponentInParent<Animator>()) anim->setSpeed(0.0f);
    }
    invoke("LevelFail", kEndDelaySeconds);
  }
  if (object().compareTag("End") && other.compareTag("Player")) {
    log.info("player triggered");
    freeze(other);
    // The display stays hidden for the 3 s wait; Complete() shows it again before ending the
    // level.
    hide(gpm->mainCanvas);
    invoke("Complete", kEndDelaySeconds);
  }
}

// The blink alternates every 0.5 s without end; it stands still once the
// level's end freezes time.
void Obstacles::changeMaterial() {
  setRendered(materialToRender);
  invoke("changeMaterial2", kBlinkHalfSeconds);
}

void Obstacles::changeMaterial2() {
  setRendered(objectMaterial);
  invoke("changeMaterial", kBlinkHalfSeconds);
}

void Obstacles::setRendered(const MaterialRef& material) {
  if (auto* r = object().getComponent<MeshRenderer>()) r->setMaterial(material);
}

void Obstacles::LevelFail() {
  show(gpm->mainCanvas);
  gpm->failLevel(GamePlayManager::FailCause::RoadBlock);
}

void Obstacles::Complete() {
  show(gpm->mainCanvas);
  gpm->LevelComplete();
}

}  // namespace snow
