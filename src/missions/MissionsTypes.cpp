/*
 * Pairs each behaviour class with the string name the registry holds for it. The name is passed
 * separately from the type, so renaming a class leaves its string unchanged until it is edited
 * here.
 */
#include "missions/MissionsTypes.h"

#include "missions/AnimationSet.h"
#include "missions/ChainBreak.h"
#include "missions/CraneAnimations.h"
#include "missions/CraneControls.h"
#include "missions/DestinationPoint.h"
#include "missions/GarbageTruck.h"
#include "missions/MyParticleSystem.h"
#include "missions/MyWayPoint.h"
#include "missions/Obstacles.h"
#include "missions/Traffic.h"
#include "missions/TriggerRelay.h"
#include "platform/TypeRegistry.h"

namespace snow {

// A new behaviour needs both its header among the includes and its own add line below.
void registerMissionsTypes(TypeRegistry& types) {
  types.add<DestinationPoint>("DestinationPoint");
  types.add<MyParticleSystem>("MyParticleSystem");
  types.add<GarbageTruck>("GarbageTruck");
  types.add<Obstacles>("Obstacles");
  types.add<Traffic>("Traffic");
  types.add<MyWayPoint>("MyWayPoint");
  types.add<CraneAnimations>("CraneAnimations");
  types.add<AnimationSet>("AnimationSet");
  types.add<ChainBreak>("ChainBreak");
  types.add<TriggerRelay>("TriggerRelay");
  types.add<CraneControls>("CraneControls");
}

}  // namespace snow
