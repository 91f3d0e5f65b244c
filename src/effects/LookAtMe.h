// Holds a reference to the gameplay manager and does nothing else; scene
// content attaches it where a marker object wants the manager at hand.
#pragma once

#include "platform/Component.h"
#include "platform/TypeRegistry.h"

namespace snow {

class GamePlayManager;

class LookAtMe : public Behaviour {
 public:
  static void describe(TypeBuilder<LookAtMe>& t);
  GamePlayManager* gpm = nullptr;  // not used
};

}  // namespace snow
