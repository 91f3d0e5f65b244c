#include "missions/ChainBreak.h"

#include <charconv>
#include <string>

#include "platform/Log.h"
#include "platform/World.h"
#include "state/GameConstants.h"

namespace snow {

namespace {

// The shortest text that reads back as the same float ("1500", "12.5").
std::string floatText(float value) {
  char buf[32];
  auto result = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, result.ptr);
}

}  // namespace

void ChainBreak::describe(TypeBuilder<ChainBreak>& /*t*/) {}

void ChainBreak::onJointBreak(float breakForce) {
  GameConstants::isLevelFail = true;
  world().log().info("chain broke: " + floatText(breakForce));
}

}  // namespace snow
