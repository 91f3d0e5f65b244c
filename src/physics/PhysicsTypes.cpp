/*
 * Enters four component classes in the registry the caller passes in, each under a string that
 * matches its class name exactly.
 */
#include "physics/PhysicsTypes.h"

#include "physics/CharacterController.h"
#include "physics/SteeringModeSwitch.h"
#include "physics/TruckController.h"
#include "physics/WaterJet.h"
#include "platform/TypeRegistry.h"

namespace snow {

void registerPhysicsTypes(TypeRegistry& types) {
  types.add<WaterJet>("WaterJet");
  types.add<TruckController>("TruckController");
  types.add<CharacterController>("CharacterController");
  types.add<SteeringModeSwitch>("SteeringModeSwitch");
}

}  // namespace snow
