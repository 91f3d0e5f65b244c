// The ad-mediation platform as the game uses it. One process-wide instance
// lives across scene loads; QelvoAdHandler and the few direct callers fetch
// it afresh on every call through AdPlatform::instance(). The program
// installs TestAdPlatform (local test ads) by default; tests install their own.
#pragma once

#include <functional>

namespace snow {

class SceneObject;

class AdPlatform {
 public:
  virtual ~AdPlatform() = default;

  virtual void initialize(bool userConsent) = 0;
  virtual void showBanner(int placement) = 0;
  virtual void hideBanner() = 0;
  virtual void showInterstitial(int placement) = 0;
  virtual bool isRewardedVideoAvailable(int placement) = 0;
  virtual void loadRewardedVideo(int placement) = 0;
  virtual void showRewardedVideo(int placement) = 0;
  // Draws a native ad inside `holder`, whose NativeAdView the caller enabled.
  virtual void showNativeAd(SceneObject& holder, int placement) = 0;
  // A full-screen ad (an interstitial or a rewarded video) is over the game.
  virtual bool coversGame() const { return false; }

  // Rewarded-video-completed event: handlers are called on the main thread
  // when a video has been watched to the end. add returns a handle for remove.
  using Handler = std::function<void()>;
  virtual int addRewardedVideoCompletedHandler(Handler handler) = 0;
  virtual void removeRewardedVideoCompletedHandler(int handle) = 0;

  // The process-wide instance; never null (a do-nothing platform until one
  // is installed).
  static AdPlatform& instance();
  // Installs `platform` (not owned); null restores the do-nothing platform.
  static void install(AdPlatform* platform);
};

}  // namespace snow
