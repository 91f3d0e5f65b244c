#include "gameplay/GameplayTypes.h"

#include "gameplay/RadialLoadingBar.h"
#include "gameplay/Timer.h"
#include "platform/TypeRegistry.h"

namespace snow {

void registerGameplayTypes(TypeRegistry& types) {
  types.add<Timer>("Timer");
  types.add<RadialLoadingBar>("RadialLoadingBar");
}

}  // namespace snow
