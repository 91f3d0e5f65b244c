// Registers the missions/ behaviours with the type registry.
#pragma once

namespace snow {
class TypeRegistry;
void registerMissionsTypes(TypeRegistry& types);
}  // namespace snow
