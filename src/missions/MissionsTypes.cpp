#include "missions/MissionsTypes.h"

#include "platform/TypeRegistry.h"

namespace snow {

void registerMissionsTypes(TypeRegistry& /*types*/) {}

}  // namespace snow
