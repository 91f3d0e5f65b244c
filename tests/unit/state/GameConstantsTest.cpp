// The process-wide record. This executable holds only this test, so it
// starts from the values of application start. What the settings-store keys
// mean is checked by tests/content/OldSaveTest.cpp, against a save an older
// build wrote.
#include <gtest/gtest.h>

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

TEST(GameConstantsTest, TheResetUsedBetweenTestsRestoresEveryFieldToItsValueAtApplicationStart) {
  const RunState atStart = RunState::now();  // nothing in this executable has assigned a field yet
  G::activeLevel = 7;
  G::rateUsCount = 2;
  G::hitCount = 4;
  G::activeCharacter = 3;
  G::isLevelComplete = G::isLevelFail = G::isRoboActive = true;
  G::firstObjectiveCleared = G::secondObjectiveCleared = G::entryCheck = G::policyPanelOn = true;
  ASSERT_NE(RunState::now(), atStart);
  G::resetForNewRun();
  EXPECT_EQ(RunState::now(), atStart);
}

}  // namespace
}  // namespace snow::test
