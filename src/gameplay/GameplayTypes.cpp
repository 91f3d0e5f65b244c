/*
 * Enters six gameplay classes in the caller's type registry, each under a string name, and keeps
 * no state of its own.
 */
#include "gameplay/GameplayTypes.h"

#include "gameplay/DialogScript.h"
#include "gameplay/GamePlayManager.h"
#include "gameplay/LevelManager.h"
#include "gameplay/RadialLoadingBar.h"
#include "gameplay/Timer.h"
#include "gameplay/UserHealth.h"
#include "platform/TypeRegistry.h"

namespace snow {

void registerGameplayTypes(TypeRegistry& types) {
  // The name is a separate literal, so renaming the class in C++ leaves the registered name as it
  // was.
  types.add<GamePlayManager>("GamePlayManager");
  types.add<Timer>("Timer");
  types.add<RadialLoadingBar>("RadialLoadingBar");
  types.add<LevelManager>("LevelManager");
  types.add<DialogScript>("DialogScript");
  types.add<UserHealth>("UserHealth");
}

}  // namespace snow
