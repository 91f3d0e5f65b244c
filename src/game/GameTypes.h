// Every component type the game's scenes can name: the engine's own and each
// behaviour folder's. The program and the tests register the same set.
#pragma once

namespace snow {
class TypeRegistry;
void registerAllTypes(TypeRegistry& types);
}  // namespace snow
