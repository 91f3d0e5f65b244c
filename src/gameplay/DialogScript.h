// The objective box: one label that tells the player what to do. Shows the
// level's objective when it first becomes active, instructions that stay
// until closed (showObjBox/hideObjBox) and timed pop-ups (scaleUp). The
// heads-up display is hidden while the box is up.
#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/TypeRegistry.h"

namespace snow {

class Text;
class Animator;
class GamePlayManager;

class DialogScript : public Behaviour {
 public:
  static void describe(TypeBuilder<DialogScript>& t);

  Text* dialogText = nullptr;
  GamePlayManager* gpm = nullptr;

  void showObjBox(std::string textToShow);
  void hideObjBox();
  void scaleUp(std::string textToDisplay);
  void scaleDown();
  void hideDialog();

  // Once before the first frame (the box first shown): the level's
  // objective text, unless an instruction or pop-up is what first showed it.
  void start() override;

 private:
  // showObjBox or scaleUp gave the label its text before the first run.
  bool textGiven_ = false;
  void setHudActive(bool active);
  // The animator with the "complete" parameter: on the box or a child.
  Animator* boxAnimator() const;
};

}  // namespace snow
