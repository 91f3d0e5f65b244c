/*
 * Describes a single field, the manager reference, to the type registry.
 */
#include "effects/LookAtMe.h"

#include "gameplay/GamePlayManager.h"

namespace snow {

void LookAtMe::describe(TypeBuilder<LookAtMe>& t) { t.field("gpm", &LookAtMe::gpm); }

}  // namespace snow
