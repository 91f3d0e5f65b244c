// Registers the engine's own component types (audio, UI widgets, renderers,
// camera, light, animator, physics) with the type registry.
#pragma once

namespace snow {
class TypeRegistry;
void registerEngineTypes(TypeRegistry& types);
}  // namespace snow
