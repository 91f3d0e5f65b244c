// Registers the menus/ behaviours with the type registry.
#pragma once

namespace snow {
class TypeRegistry;
void registerMenusTypes(TypeRegistry& types);
}  // namespace snow
