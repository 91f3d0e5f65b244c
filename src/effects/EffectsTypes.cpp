/*
 * Adds this folder's behaviours to the type registry, each under a string equal to its class name.
 * The strings are separate from the C++ identifiers, so renaming a class does not rename its
 * registered type. A new behaviour here needs both its include and its own add line.
 */
#include "effects/EffectsTypes.h"

#include "effects/AimScript.h"
#include "effects/BackLightsEffect.h"
#include "effects/CameraFacingBillboard.h"
#include "effects/DirectionArrowAnim.h"
#include "effects/IKHandling.h"
#include "effects/LookAtMe.h"
#include "effects/MyLookAt.h"
#include "effects/MyTest.h"
#include "effects/ObjectFollow.h"
#include "effects/RotateAround.h"
#include "effects/SirenScript.h"
#include "platform/TypeRegistry.h"

namespace snow {

void registerEffectsTypes(TypeRegistry& types) {
  types.add<IKHandling>("IKHandling");
  types.add<AimScript>("AimScript");
  types.add<MyLookAt>("MyLookAt");
  types.add<MyTest>("MyTest");
  types.add<LookAtMe>("LookAtMe");
  types.add<SirenScript>("SirenScript");
  types.add<BackLightsEffect>("BackLightsEffect");
  types.add<DirectionArrowAnim>("DirectionArrowAnim");
  types.add<RotateAround>("RotateAround");
  types.add<ObjectFollow>("ObjectFollow");
  types.add<CameraFacingBillboard>("CameraFacingBillboard");
}

}  // namespace snow
