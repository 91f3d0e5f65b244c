/*
 * Ties platform component classes to the strings that scene files give as a component's "type",
 * which the scene loader looks up to create them.
 */
#include "engine/EngineTypes.h"

#include "platform/Animator.h"
#include "platform/Audio.h"
#include "platform/ConstantMotion.h"
#include "platform/EventRelay.h"
#include "platform/NativeAdView.h"
#include "platform/ParticleEmitter.h"
#include "platform/Physics.h"
#include "platform/Render.h"
#include "platform/Ui.h"

namespace snow {

// Must run on the loader's registry before a scene using these names is built; a failed lookup
// there ends the load with "unknown component type".
void registerEngineTypes(TypeRegistry& types) {
  // Scenes match the quoted string, not the C++ class, so changing it breaks files that keep the
  // old spelling.
  types.add<AudioSource>("AudioSource");
  types.add<AudioListener>("AudioListener");
  types.add<Panel>("Panel");
  types.add<Text>("Text");
  types.add<Image>("Image");
  types.add<Button>("Button");
  types.add<HoldButton>("HoldButton");
  types.add<SteeringWheel>("SteeringWheel");
  types.add<TiltSteering>("TiltSteering");
  types.add<Joystick>("Joystick");
  types.add<MeshRenderer>("MeshRenderer");
  types.add<SkinnedMeshRenderer>("SkinnedMeshRenderer");
  types.add<Camera>("Camera");
  types.add<Light>("Light");
  types.add<ParticleEmitter>("ParticleEmitter");
  types.add<Animator>("Animator");
  types.add<Collider>("Collider");
  types.add<RigidBody>("RigidBody");
  types.add<Joint>("Joint");
  types.add<ConstantMotion>("ConstantMotion");
  types.add<EventRelay>("EventRelay");
  types.add<NativeAdView>("NativeAdView");
}

}  // namespace snow
