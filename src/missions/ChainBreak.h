// A chained or jointed prop whose breaking fails the level. The failure goes
// through the shared isLevelFail flag, so the gameplay manager ends the
// level at its next per-frame step, once, however many joints break.
#pragma once

#include "platform/Component.h"
#include "platform/TypeRegistry.h"

namespace snow {

class ChainBreak : public Behaviour {
 public:
  static void describe(TypeBuilder<ChainBreak>& t);

  // The physics layer calls this when a joint on the prop's object breaks.
  void onJointBreak(float breakForce) override;
};

}  // namespace snow
