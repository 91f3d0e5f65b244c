// Registers the cameras/ behaviours with the type registry.
#pragma once

namespace snow {
class TypeRegistry;
void registerCamerasTypes(TypeRegistry& types);
}  // namespace snow
