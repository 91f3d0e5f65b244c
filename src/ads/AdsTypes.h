// Registers the ads/ behaviours with the type registry.
#pragma once

namespace snow {
class TypeRegistry;
void registerAdsTypes(TypeRegistry& types);
}  // namespace snow
