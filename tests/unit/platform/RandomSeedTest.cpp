/*
 * Checks that setting a run seed restarts the seed sequence, so equal run seeds repeat it and
 * different ones do not.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/RandomSeed.h"

namespace snow {
namespace {

std::vector<uint32_t> draws(uint32_t seed) {
  setRunSeed(seed);
  // Braced initialisers run left to right, so the vector keeps the drawing order.
  return {nextRandomSeed(), nextRandomSeed(), nextRandomSeed()};
}

TEST(RandomSeed, TheSameRunSeedGivesEveryGeneratorTheSameSeedAgain) {
  std::vector<uint32_t> first = draws(7), again = draws(7), other = draws(8);
  EXPECT_EQ(first, again);
  EXPECT_NE(first, other);
  EXPECT_EQ(runSeed(), 8u);
  std::vector<uint32_t> d = draws(7);
  EXPECT_NE(d[0], d[1]) << "generators made one after another do not share a seed";
}

}  // namespace
}  // namespace snow
