#include "ads/AdsTypes.h"

#include "platform/TypeRegistry.h"

namespace snow {

void registerAdsTypes(TypeRegistry& /*types*/) {}

}  // namespace snow
