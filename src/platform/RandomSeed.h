// Where the game's random draws get their seeds. A run has one seed; each
// random generator the game creates takes the next number of the sequence
// that seed starts, in creation order, so a run is the same again with the
// same seed and the same inputs (--seed, --record, --replay). Without a
// seed set the sequence starts from the system's entropy.
#pragma once

#include <cstdint>

namespace snow {

void setRunSeed(uint32_t seed);
// The seed set, or the one drawn from entropy at the first use.
uint32_t runSeed();
// A seed for one more generator.
uint32_t nextRandomSeed();

}  // namespace snow
