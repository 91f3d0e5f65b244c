#include "physics/PhysicsTypes.h"

#include "physics/WaterJet.h"
#include "platform/TypeRegistry.h"

namespace snow {

void registerPhysicsTypes(TypeRegistry& types) { types.add<WaterJet>("WaterJet"); }

}  // namespace snow
