/*
 * Passes one TypeRegistry through the eight folder functions in turn, so a component type added to
 * a folder's own function reaches the callers of registerAllTypes with no change here.
 */
#include "game/GameTypes.h"

#include "ads/AdsTypes.h"
#include "cameras/CamerasTypes.h"
#include "effects/EffectsTypes.h"
#include "engine/EngineTypes.h"
#include "gameplay/GameplayTypes.h"
#include "menus/MenusTypes.h"
#include "missions/MissionsTypes.h"
#include "physics/PhysicsTypes.h"
#include "platform/TypeRegistry.h"

namespace snow {

void registerAllTypes(TypeRegistry& types) {
  registerEngineTypes(types);
  registerAdsTypes(types);
  registerGameplayTypes(types);
  registerMissionsTypes(types);
  registerMenusTypes(types);
  registerCamerasTypes(types);
  registerEffectsTypes(types);
  registerPhysicsTypes(types);
}

}  // namespace snow
