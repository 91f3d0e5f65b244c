// The ad platform before any is installed: shows nothing, never has a
// video, never calls a handler. AdPlatform::instance() returns it until the
// program or a test installs a platform.
#pragma once

#include "ads/AdPlatform.h"

namespace snow {

class AdPlatformNull : public AdPlatform {
 public:
  void initialize(bool) override {}
  void showBanner(int) override {}
  void hideBanner() override {}
  void showInterstitial(int) override {}
  bool isRewardedVideoAvailable(int) override { return false; }
  void loadRewardedVideo(int) override {}
  void showRewardedVideo(int) override {}
  void showNativeAd(SceneObject&, int) override {}
  int addRewardedVideoCompletedHandler(Handler) override { return ++lastHandle_; }
  void removeRewardedVideoCompletedHandler(int) override {}

 private:
  int lastHandle_ = 0;
};

}  // namespace snow
