// What the test-ads platform is showing on the screen right now, as the UI
// draws it: the banner strip, a full-screen interstitial or rewarded video.
// The program fills it from the ad platform each frame (UiImGui::adScreen).
#pragma once

namespace snow {

struct AdScreenView {
  bool bannerShown = false;
  int interstitialPlacement = -1;  // -1: no interstitial on screen
  bool rewardedPlaying = false;
};

}  // namespace snow
