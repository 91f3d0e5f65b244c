#include "gameplay/GameplayTypes.h"

#include "gameplay/GamePlayManager.h"
#include "platform/TypeRegistry.h"

namespace snow {

void registerGameplayTypes(TypeRegistry& types) { types.add<GamePlayManager>("GamePlayManager"); }

}  // namespace snow
