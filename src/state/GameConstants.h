// The one process-wide record of shared game state: run state of this
// application run, the settings-store key texts, and the store links. Every
// scene's behaviours read and assign its fields directly; it keeps its values
// across scene loads and is never saved by itself.
#pragma once

#include <string>

namespace snow {

struct GameConstants {
  // --- run state ---
  static inline int activeLevel = 1;       // level chosen or being played, 1..10 (11 after level 10)
  static inline int rateUsCount = 0;       // completions since the rate prompt was last considered
  static inline int hitCount = 0;          // hits against the current target
  static inline int activeCharacter = 1;   // chosen vehicle, from 1

  // --- settings-store keys ---
  static inline const std::string unlockedLevels = "unlockedLevels";
  static inline const std::string rateUs = "rateUs";
  static inline const std::string car1 = "car1";
  static inline const std::string car2 = "car2";
  static inline const std::string car3 = "car3";
  static inline const std::string privacy = "privacy";
  // A level's best time, whole seconds from its start to its completion;
  // saves from before it have no such key (no best time yet).
  static std::string bestTime(int level) { return "bestTime" + std::to_string(level); }

  // --- store identifiers and links (build settings) ---
  static inline const std::string packageName = SNOWFIRE_PACKAGE_NAME;
  static inline const std::string marketingPackageName = SNOWFIRE_MARKETING_PACKAGE_NAME;
  static inline const std::string moreAppsLink = SNOWFIRE_MORE_APPS_LINK;
  static inline const std::string rateUsLink = std::string(SNOWFIRE_STORE_DETAILS_URL) + SNOWFIRE_PACKAGE_NAME;
  static inline const std::string marketingLink =
      std::string(SNOWFIRE_STORE_DETAILS_URL) + SNOWFIRE_MARKETING_PACKAGE_NAME;

  // --- per-level flags ---
  static inline bool isLevelComplete = false;
  static inline bool isLevelFail = false;
  static inline bool isRoboActive = false;  // true while the truck form is in play
  static inline bool firstObjectiveCleared = false;
  static inline bool secondObjectiveCleared = false;
  static inline bool entryCheck = false;    // level 7's first checkpoint reached once this run
  static inline bool policyPanelOn = false;

  // Back to the values of application start; tests call this between cases.
  static void resetForNewRun();
};

}  // namespace snow
