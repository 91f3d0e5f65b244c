// Writes "Screen Enabled" / "Screen Disabled" to the debug log each time its
// scene object is shown or hidden.
#pragma once

#include "platform/Component.h"
#include "platform/TypeRegistry.h"

namespace snow {

class MyTest : public Behaviour {
 public:
  static void describe(TypeBuilder<MyTest>& t);
  // The world calls this each time the behaviour becomes live (object shown).
  void onEnable() override;
  // The world calls this each time it stops being live (object hidden).
  void onDisable() override;
};

}  // namespace snow
