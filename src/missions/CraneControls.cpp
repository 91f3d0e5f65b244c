/*
 * Copies four named input axes into the crane's input fields on each frame, where
 * CraneAnimations::update scales them into turning steps.
 */
#include "missions/CraneControls.h"

#include "missions/CraneAnimations.h"
#include "platform/Input.h"
#include "platform/World.h"

namespace snow {

void CraneControls::describe(TypeBuilder<CraneControls>& t) {
  t.field("crane", &CraneControls::crane)
      .field("bodyAxis", &CraneControls::bodyAxis)
      .field("handAxis", &CraneControls::handAxis)
      .field("toolAxis", &CraneControls::toolAxis)
      .field("scoopAxis", &CraneControls::scoopAxis);
  t.check([](const CraneControls& c) -> std::string {
    return c.crane ? std::string() : "field crane: the controls need the CraneAnimations they drive";
  });
}

void CraneControls::update() {
  const Input& in = world().input();
  // These are plain assignments, so a value that other code puts in these fields lasts only until
  // the next update here.
  crane->bodyRotationVal = in.axis(bodyAxis);
  crane->handRotationVal = in.axis(handAxis);
  crane->toolRotationVal = in.axis(toolAxis);
  crane->scoopRotationVal = in.axis(scoopAxis);
}

}  // namespace snow
