// Registers the gameplay/ behaviours with the type registry.
#pragma once

namespace snow {
class TypeRegistry;
void registerGameplayTypes(TypeRegistry& types);
}  // namespace snow
