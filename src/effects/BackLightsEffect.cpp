/*
 * Two light groups swap on and off through a pair of steps that schedule each other by name. Each
 * step sets every pair first and then queues the other step, so one pending call carries the
 * blinking on. The names given to invoke match those registered as ops.
 */
#include "effects/BackLightsEffect.h"

#include "platform/Render.h"
#include "platform/SceneObject.h"

namespace snow {

void BackLightsEffect::describe(TypeBuilder<BackLightsEffect>& t) {
  t.field("firstLights", &BackLightsEffect::firstLights)
      .field("secondLights", &BackLightsEffect::secondLights)
      .field("frequency", &BackLightsEffect::frequency);
  t.op("showFirstLight", &BackLightsEffect::showFirstLight)
      .op("showSecondLight", &BackLightsEffect::showSecondLight);
  // A shorter second group would leave some first lights without a partner; extra second lights
  // pass, but no step switches them.
  t.check([](const BackLightsEffect& b) {
    return b.secondLights.size() < b.firstLights.size()
               ? std::string("field secondLights: must be at least as long as firstLights")
               : std::string();
  });
}

void BackLightsEffect::start() { showFirstLight(); }

// Entry i of the first group first, then its partner in the second.
void BackLightsEffect::setPair(size_t i, bool firstOn) {
  // Null entries are skipped, and the partner is still switched.
  if (Light* a = firstLights[i]) a->object().setActive(firstOn);
  if (i < secondLights.size())
    if (Light* b = secondLights[i]) b->object().setActive(!firstOn);
}

void BackLightsEffect::showFirstLight() {
  for (size_t i = 0; i < firstLights.size(); ++i) setPair(i, true);
  invoke("showSecondLight", frequency);
}

void BackLightsEffect::showSecondLight() {
  for (size_t i = 0; i < firstLights.size(); ++i) setPair(i, false);
  invoke("showFirstLight", frequency);
}

}  // namespace snow
