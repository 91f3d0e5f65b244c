// Drives the jointed arm of the selected machine (activeCharacter 1 cutter,
// 2 hammer, 3 excavator, 4 basket truck): every frame each part turns about
// its own axis by input x factor degrees, then its angle about that axis is
// read back in [0, 360), clamped to the part's range, and written with the
// other two axes zeroed. The step is per frame, not per second. A step that
// carries a part below 0 reads back near 360 and clamps to the upper bound.
// While entryCheck is set (level 7's checkpoint), nothing moves.
//
// The four inputs are written by the scene's controls; playDrill switches
// the drill's animator ("isTrue").
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/TypeRegistry.h"

namespace snow {

class SceneObject;

class CraneAnimations : public Behaviour {
 public:
  static void describe(TypeBuilder<CraneAnimations>& t);

  // --- machine parts, set in the scene ---
  SceneObject* cutterMainBody = nullptr;
  SceneObject* cutterHand = nullptr;
  SceneObject* cutterTool = nullptr;
  SceneObject* hammerMainBody = nullptr;
  SceneObject* hammerHand = nullptr;
  SceneObject* hammerTool = nullptr;
  SceneObject* excavatorMainBody = nullptr;
  SceneObject* excavatorHand = nullptr;
  SceneObject* excavatorTool = nullptr;
  SceneObject* excavatorScoop = nullptr;
  SceneObject* truckBasket = nullptr;
  SceneObject* drill = nullptr;  // its animator has "isTrue"

  // --- degrees per frame per unit of input ---
  float bodyTurnFactor = 5.0f;
  float handTurnFactor = 5.0f;
  float toolTurnFactor = 5.0f;
  float scoopTurnFactor = 5.0f;
  float basketTurnFactor = 5.0f;  // driven by bodyRotationVal

  // --- inputs, written by the scene's controls ---
  float bodyRotationVal = 0.0f;
  float handRotationVal = 0.0f;
  float toolRotationVal = 0.0f;
  float scoopRotationVal = 0.0f;

  void playDrill(bool val);

  // Every frame: drive the selected machine.
  void update() override;
};

}  // namespace snow
