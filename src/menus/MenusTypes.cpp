#include "menus/MenusTypes.h"

#include "platform/TypeRegistry.h"

namespace snow {

void registerMenusTypes(TypeRegistry& /*types*/) {}

}  // namespace snow
