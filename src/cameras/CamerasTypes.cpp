#include "cameras/CamerasTypes.h"

#include "platform/TypeRegistry.h"

namespace snow {

void registerCamerasTypes(TypeRegistry& /*types*/) {}

}  // namespace snow
