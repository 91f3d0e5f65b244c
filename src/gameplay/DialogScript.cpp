#include "gameplay/DialogScript.h"

#include "gameplay/GamePlayManager.h"
#include "platform/Animator.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"
#include "state/GameConstants.h"

namespace snow {

namespace {

// Objective texts, element L - 1 for level L (level 8's trailing space is
// part of the text).
const char* const kObjectives[] = {
    "In Avalanche Hutt is on fire, Extinguish the Fire to Rescue!",
    "An Avalanche has Caused an Accident, Extinguish the Fire to Rescue!",
    "A Pharmacy is On Fire, Destroy the Pharmacy Using Robot and Save the Civilians inside",
    "A City Shop is On Fire, Destroy the Shop Using Robot and Save the Civilians inside",
    "Petrol Pump is on Fire, extinguish the fire ! then go to city shop to extinguish fire over there!",
    "Two Building on different location are On Fire, Destroy the Building Using Robot and Save the Civilians inside",
    "An Accident occurred in city extinguish fire , then Destroy the Car Using Robot and Save the Civilians inside",
    "An Avalanche has Caused an Accident, extinguish the fire, then go to city shop to extinguish fire over there ",
    "Escape From the Main Gate, Knock Out Any Terrorist in Your Way!",
    "Your Hero has Gone Berserk! Kill 5 Public Civilians!",
};

// A pop-up stays at full size this long, then shrinks for kShrinkSeconds.
constexpr float kPopupSeconds = 3.5f;
constexpr float kShrinkSeconds = 1.2f;

}  // namespace

void DialogScript::describe(TypeBuilder<DialogScript>& t) {
  t.field("dialogText", &DialogScript::dialogText).field("gpm", &DialogScript::gpm);
  t.op("showObjBox", &DialogScript::showObjBox)
      .op("hideObjBox", &DialogScript::hideObjBox)
      .op("scaleUp", &DialogScript::scaleUp)
      .op("scaleDown", &DialogScript::scaleDown)
      .op("hideDialog", &DialogScript::hideDialog);
}

// The start runs after the activation that first shows the box. When that
// activation was an instruction or pop-up (a box that was never shown, as
// in levels 9 and 10), the objective would replace the text it was asked to
// show; that text stays, and the objective is not written this scene load.
void DialogScript::start() {
  if (textGiven_) return;
  int level = GameConstants::activeLevel;
  if (level >= 1 && level <= 10 && dialogText) dialogText->setText(kObjectives[level - 1]);
}

void DialogScript::showObjBox(std::string textToShow) {
  setHudActive(false);
  textGiven_ = true;
  if (dialogText) dialogText->setText(std::move(textToShow));
  object().setActive(true);
}

void DialogScript::hideObjBox() {
  object().setActive(false);
  setHudActive(true);
}

void DialogScript::scaleUp(std::string textToDisplay) {
  setHudActive(false);
  object().setActive(true);
  textGiven_ = true;
  if (dialogText) dialogText->setText(std::move(textToDisplay));
  if (Animator* a = boxAnimator()) a->setBool("complete", false);
  invoke("scaleDown", kPopupSeconds);
}

void DialogScript::scaleDown() {
  if (Animator* a = boxAnimator()) a->setBool("complete", true);
  invoke("hideDialog", kShrinkSeconds);
}

void DialogScript::hideDialog() {
  object().setActive(false);
  setHudActive(true);
}

void DialogScript::setHudActive(bool active) {
  if (gpm && gpm->mainCanvas) gpm->mainCanvas->setActive(active);
}

Animator* DialogScript::boxAnimator() const {
  // The box may hold other animators (a pulsing close button): take the one
  // that declares "complete", the box's own first; else the first found.
  std::vector<Animator*> found;
  object().getComponentsInChildren(found, true);  // the box's own come first
  for (Animator* a : found)
    if (a->defaults.count("complete")) return a;
  return found.empty() ? nullptr : found.front();
}

}  // namespace snow
