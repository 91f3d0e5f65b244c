#include "platform/RandomSeed.h"

#include <optional>
#include <random>

namespace snow {

namespace {
// Main thread only, as everything of the game.
std::optional<uint32_t> seed;
std::mt19937 sequence;
}  // namespace

void setRunSeed(uint32_t s) {
  seed = s;
  sequence.seed(s);
}

uint32_t runSeed() {
  if (!seed) setRunSeed(std::random_device{}());
  return *seed;
}

uint32_t nextRandomSeed() {
  runSeed();
  return static_cast<uint32_t>(sequence());
}

}  // namespace snow
