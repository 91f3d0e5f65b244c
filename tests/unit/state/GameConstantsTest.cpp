// The process-wide record. This executable holds only these tests, and the
// first one runs before anything has assigned a field, so it sees the values
// of application start.
#include <gtest/gtest.h>

#include <string>

#include "state/GameConstants.h"

namespace snow::test {
namespace {

using G = GameConstants;

struct RunState {
  int activeLevel, rateUsCount, hitCount, activeCharacter;
  bool isLevelComplete, isLevelFail, isRoboActive, firstObjectiveCleared, secondObjectiveCleared, entryCheck,
      policyPanelOn;
  static RunState now() {
    return {G::activeLevel,       G::rateUsCount,       G::hitCount,     G::activeCharacter,
            G::isLevelComplete,   G::isLevelFail,       G::isRoboActive, G::firstObjectiveCleared,
            G::secondObjectiveCleared, G::entryCheck,   G::policyPanelOn};
  }
  bool operator==(const RunState&) const = default;
};

const RunState kAtStart{1, 0, 0, 1, false, false, false, false, false, false, false};

TEST(GameConstantsTest, AtApplicationStartEveryFieldHoldsItsInitialValue) {
  EXPECT_EQ(RunState::now(), kAtStart);
}

TEST(GameConstantsTest, TheResetUsedBetweenTestsRestoresTheValuesOfApplicationStart) {
  G::activeLevel = 7;
  G::rateUsCount = 2;
  G::hitCount = 4;
  G::activeCharacter = 3;
  G::isLevelComplete = G::isLevelFail = G::isRoboActive = true;
  G::firstObjectiveCleared = G::secondObjectiveCleared = G::entryCheck = G::policyPanelOn = true;
  G::resetForNewRun();
  EXPECT_EQ(RunState::now(), kAtStart);
}

TEST(GameConstantsTest, KeyTextsAndStoreLinks) {
  const std::pair<const std::string*, const char*> keys[] = {
      {&G::unlockedLevels, "unlockedLevels"}, {&G::rateUs, "rateUs"}, {&G::car1, "car1"},
      {&G::car2, "car2"},                     {&G::car3, "car3"},     {&G::privacy, "privacy"}};
  for (const auto& [field, text] : keys) EXPECT_EQ(*field, text);
  // Both links are the store's app-details address followed directly by the
  // identifier.
  const std::string details = SNOWFIRE_STORE_DETAILS_URL;
  EXPECT_EQ(G::rateUsLink, details + G::packageName);
  EXPECT_EQ(G::marketingLink, details + G::marketingPackageName);
  EXPECT_FALSE(G::packageName.empty());
  EXPECT_FALSE(G::marketingPackageName.empty());
  EXPECT_FALSE(G::moreAppsLink.empty());
}

}  // namespace
}  // namespace snow::test
