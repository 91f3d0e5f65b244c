#include "effects/EffectsTypes.h"

#include "effects/AimScript.h"
#include "effects/IKHandling.h"
#include "effects/LookAtMe.h"
#include "effects/MyLookAt.h"
#include "effects/MyTest.h"
#include "platform/TypeRegistry.h"

namespace snow {

void registerEffectsTypes(TypeRegistry& types) {
  types.add<IKHandling>("IKHandling");
  types.add<AimScript>("AimScript");
  types.add<MyLookAt>("MyLookAt");
  types.add<MyTest>("MyTest");
  types.add<LookAtMe>("LookAtMe");
}

}  // namespace snow
