// Registers the physics layer's components with the type registry.
#pragma once

namespace snow {
class TypeRegistry;
void registerPhysicsTypes(TypeRegistry& types);
}  // namespace snow
