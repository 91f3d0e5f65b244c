/*
 * Plays the ad platform in memory: ad requests are noted as text, then change either the on-screen
 * state or a single rewarded-video slot. That slot goes from None through Loading, Ready and
 * Playing back to None, with load and show requests starting the two timed stages and advance()
 * counting them down. One timer serves both stages, since they cannot overlap. Completion handlers
 * run inside advance(), so they may call back into this object.
 */
#include "ads/TestAdPlatform.h"

#include <cstddef>

#include "platform/Log.h"
#include "platform/NativeAdView.h"
#include "platform/SceneObject.h"

namespace snow {

TestAdPlatform::TestAdPlatform(Log* log, double loadSeconds, double watchSeconds)
    : log_(log), loadSeconds_(loadSeconds), watchSeconds_(watchSeconds) {}

void TestAdPlatform::request(const std::string& what) {
  // At 1024 entries the oldest 512 go in one erase, so the vector is shifted once per 512 requests
  // and not on each.
  if (requests_.size() >= kMaxRequests)
    requests_.erase(requests_.begin(), requests_.begin() + static_cast<std::ptrdiff_t>(kMaxRequests / 2));
  requests_.push_back(what);
  if (log_) log_->info("ads: " + what);
}

void TestAdPlatform::initialize(bool userConsent) {
  request(std::string("initialise consent ") + (userConsent ? "true" : "false"));
  initialised_ = true;
  consent_ = userConsent;
}

void TestAdPlatform::showBanner(int placement) {
  request("show banner placement " + std::to_string(placement));
  if (!initialised_) return;
  screen_.bannerShown = true;
  screen_.bannerPlacement = placement;
}

void TestAdPlatform::hideBanner() {
  request("hide banner");
  screen_.bannerShown = false;
}

void TestAdPlatform::showInterstitial(int placement) {
  request("show interstitial placement " + std::to_string(placement));
  if (!initialised_) return;
  screen_.interstitial = placement;
}

bool TestAdPlatform::isRewardedVideoAvailable(int placement) {
  request("is rewarded video available placement " + std::to_string(placement));
  // There is one slot, so a video loaded for placement 7 is not available to placement 3.
  return rewarded_ == Rewarded::Ready && rewardedPlacement_ == placement;
}

void TestAdPlatform::loadRewardedVideo(int placement) {
  request("load rewarded video placement " + std::to_string(placement));
  // A load while one is loading, ready or playing changes nothing; with no
  // fill, or before the initialisation, the request is taken and nothing
  // ever arrives.
  if (rewarded_ != Rewarded::None || neverReady_ || !initialised_) return;
  rewarded_ = Rewarded::Loading;
  rewardedPlacement_ = placement;
  rewardedTimer_ = loadSeconds_;
  // With no load time the video is ready now, without waiting for advance().
  if (rewardedTimer_ <= 0.0) rewarded_ = Rewarded::Ready;
}

void TestAdPlatform::showRewardedVideo(int placement) {
  request("show rewarded video placement " + std::to_string(placement));
  if (rewarded_ != Rewarded::Ready || rewardedPlacement_ != placement) return;
  rewarded_ = Rewarded::Playing;
  rewardedTimer_ = watchSeconds_;
  screen_.rewardedPlaying = true;
  screen_.rewardedSecondsLeft = watchSeconds_;
}

void TestAdPlatform::showNativeAd(SceneObject& holder, int placement) {
  request("show native ad placement " + std::to_string(placement));
  // Drawn only into a view the caller enabled, as the real platform does.
  if (!initialised_) return;
  NativeAdView* view = holder.getComponent<NativeAdView>();
  if (view && view->enabled()) view->content = "Test native ad (placement " + std::to_string(placement) + ")";
}

int TestAdPlatform::addRewardedVideoCompletedHandler(Handler handler) {
  int handle = nextHandle_++;
  handlers_[handle] = std::move(handler);
  return handle;
}

void TestAdPlatform::removeRewardedVideoCompletedHandler(int handle) { handlers_.erase(handle); }

void TestAdPlatform::advance(double realSeconds) {
  if (rewarded_ == Rewarded::Loading) {
    rewardedTimer_ -= realSeconds;
    // setNeverReady may be turned on during a load; that load then ends in None, which leaves the
    // slot free for a later one.
    if (rewardedTimer_ <= 0.0) rewarded_ = neverReady_ ? Rewarded::None : Rewarded::Ready;
  } else if (rewarded_ == Rewarded::Playing) {
    rewardedTimer_ -= realSeconds;
    screen_.rewardedSecondsLeft = rewardedTimer_ > 0.0 ? rewardedTimer_ : 0.0;
    if (rewardedTimer_ <= 0.0) {
      // Watched to the end: the video is used up, then every handler hears
      // of it. Handlers may load scenes or remove themselves: call a copy.
      rewarded_ = Rewarded::None;
      // The slot is already None here, so a handler can ask for the next video and have the load
      // accepted.
      screen_.rewardedPlaying = false;
      request("rewarded video completed placement " + std::to_string(rewardedPlacement_));
      std::map<int, Handler> copy = handlers_;
      // A handler removed by an earlier one in this pass is skipped, and one added during it waits
      // for the next completion.
      for (auto& [handle, h] : copy)
        if (handlers_.count(handle) && h) h();
    }
  }
}

}  // namespace snow
