#include "effects/EffectsTypes.h"

#include "platform/TypeRegistry.h"

namespace snow {

void registerEffectsTypes(TypeRegistry& /*types*/) {}

}  // namespace snow
