// The heads-up display's radial progress indicator. It has no logic of its
// own: showing and filling it is scene content, and the destination points
// only hide it and reset its fill.
#pragma once

#include "platform/Component.h"
#include "platform/TypeRegistry.h"

namespace snow {

class RadialLoadingBar : public Behaviour {
 public:
  static void describe(TypeBuilder<RadialLoadingBar>& t);
  // Once before the first frame: nothing to prepare.
  void start() override {}
  // Every frame: nothing to do; the fill is driven by scene content.
  void update() override {}
};

}  // namespace snow
