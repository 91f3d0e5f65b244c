// The game's single entry point to the ad-mediation platform: one operation
// per moment, each bound to its fixed placement index. Static and stateless;
// every call fetches the platform instance afresh.
//
// Placements: 0 banner, 1 play button, 2 success, 3 failure, 4 pause-restart,
// 5 pause-menu, 6 exit (interstitials), 7 rewarded video, 8 native ad (the
// native ad and the rewarded-video test/event are called on the platform
// directly by their users).
#pragma once

namespace snow {

class QelvoAdHandler {
 public:
  QelvoAdHandler() = delete;

  static constexpr int kBannerPlacement = 0;
  static constexpr int kPlayButtonPlacement = 1;
  static constexpr int kSuccessPlacement = 2;
  static constexpr int kFailurePlacement = 3;
  static constexpr int kPauseRestartPlacement = 4;
  static constexpr int kPauseMenuPlacement = 5;
  static constexpr int kExitPlacement = 6;
  static constexpr int kRewardedPlacement = 7;
  static constexpr int kNativePlacement = 8;

  static void initializeSDK(bool consent);
  static void showBanner();
  static void hideBanner();
  static void showPlayButtonInterstitial();
  static void showExitInterstitial();
  static void showSuccessInterstitial();
  static void showFailureInterstitial();
  static void showPauseRestartInterstitial();
  static void showPauseMenuInterstitial();
  static void loadMediatedRewardedVideo();
  static void showMediatedRewardedVideo();
};

}  // namespace snow
