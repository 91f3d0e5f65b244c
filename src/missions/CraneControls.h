// The crane's on-screen controls: copies four input axes into the inputs of
// a CraneAnimations every frame, so the held buttons of the crane panel (or
// anything else that writes those axes, like the autoplay bot) turn the
// selected machine's parts. A released button leaves its axis at 0 and the
// part stands.
#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/TypeRegistry.h"

namespace snow {

class CraneAnimations;

class CraneControls : public Behaviour {
 public:
  static void describe(TypeBuilder<CraneControls>& t);

  CraneAnimations* crane = nullptr;
  std::string bodyAxis = "CraneBody";
  std::string handAxis = "CraneArm";
  std::string toolAxis = "CraneTool";
  std::string scoopAxis = "CraneScoop";

  // Every frame: axes -> bodyRotationVal, handRotationVal, toolRotationVal,
  // scoopRotationVal.
  void update() override;
};

}  // namespace snow
