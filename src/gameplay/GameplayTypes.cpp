#include "gameplay/GameplayTypes.h"

#include "platform/TypeRegistry.h"

namespace snow {

void registerGameplayTypes(TypeRegistry& /*types*/) {}

}  // namespace snow
