#include "missions/ChainBreak.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/Log.h"
#include "platform/World.h"
#include "state/GameConstants.h"

namespace snow {

namespace {

// The shortest text that reads back as the same float ("1500", "12.5").
std::string floatText(float value) {
#ifndef __EMSCRIPTEN__
  char buf[32];
  auto result = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, result.ptr);
#else
  // The browser build's C++ library has no float to_chars: the fewest
  // significant digits that read back, written without an exponent.
  char buf[64];
  for (int digits = 1; digits <= 9; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(value));
    if (std::strtof(buf, nullptr) != value) continue;
    int exponent = value == 0.0f ? 0 : static_cast<int>(std::floor(std::log10(std::fabs(value))));
    std::snprintf(buf, sizeof buf, "%.*f", std::max(0, digits - 1 - exponent), static_cast<double>(value));
    return buf;
  }
  return std::to_string(value);
#endif
}

}  // namespace

void ChainBreak::describe(TypeBuilder<ChainBreak>& /*t*/) {}

void ChainBreak::onJointBreak(float breakForce) {
  GameConstants::isLevelFail = true;
  world().log().info("chain broke: " + floatText(breakForce));
}

}  // namespace snow
