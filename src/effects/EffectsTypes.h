// Registers the effects/ behaviours with the type registry.
#pragma once

namespace snow {
class TypeRegistry;
void registerEffectsTypes(TypeRegistry& types);
}  // namespace snow
