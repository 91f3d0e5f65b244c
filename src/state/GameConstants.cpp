/*
 * Assigns each mutable field its in-class initial value again, so a changed default must change
 * here too.
 */
#include "state/GameConstants.h"

namespace snow {

void GameConstants::resetForNewRun() {
  activeLevel = 1;
  rateUsCount = 0;
  hitCount = 0;
  activeCharacter = 1;
  isLevelComplete = false;
  isLevelFail = false;
  isRoboActive = false;
  firstObjectiveCleared = false;
  secondObjectiveCleared = false;
  entryCheck = false;
  policyPanelOn = false;
}

}  // namespace snow
