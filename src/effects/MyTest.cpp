/*
 * Logs an info line on each enable and disable; it describes no fields.
 */
#include "effects/MyTest.h"

#include "platform/Log.h"
#include "platform/World.h"

namespace snow {

void MyTest::describe(TypeBuilder<MyTest>&) {}

void MyTest::onEnable() { world().log().info("Screen Enabled"); }

void MyTest::onDisable() { world().log().info("Screen Disabled"); }

}  // namespace snow
