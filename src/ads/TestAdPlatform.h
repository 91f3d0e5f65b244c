// The local test-ads platform: the program's embedded default. It serves
// placeholder ads with no network: it records every request and logs each
// as one line, keeps what is on screen for the UI backend to draw, and
// serves a rewarded video that is ready `loadSeconds` after a load request
// and completes `watchSeconds` after it starts playing. Until the game
// initialises it (after the privacy answer) it shows nothing: requests are
// recorded and logged, and dropped.
//
// Log lines (one per request, in the order the game makes them):
//   info: ads: initialise consent true|false
//   info: ads: show banner placement <i>
//   info: ads: hide banner
//   info: ads: show interstitial placement <i>
//   info: ads: load rewarded video placement <i>
//   info: ads: show rewarded video placement <i>
//   info: ads: show native ad placement <i>
//   info: ads: is rewarded video available placement <i>
//   info: ads: rewarded video completed placement <i>   (the completion event)
//
// Time: the program's frame loop calls advance() with the frame's real
// seconds, so a video loads and plays while the game is frozen at time scale
// 0, and the completion handlers run on the main thread, between frames.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "ads/AdPlatform.h"

namespace snow {

class Log;

class TestAdPlatform : public AdPlatform {
 public:
  // `log` may be null (no lines written; requests are still recorded). The
  // game's rewarded video is ready 1 s after a load and watched in 3 s.
  explicit TestAdPlatform(Log* log = nullptr, double loadSeconds = 1.0, double watchSeconds = 3.0);

  // What a placeholder drawer needs to know.
  struct Screen {
    bool bannerShown = false;
    int bannerPlacement = -1;
    int interstitial = -1;  // placement of the interstitial on screen, -1 none
    bool rewardedPlaying = false;
    double rewardedSecondsLeft = 0.0;
  };
  const Screen& screen() const { return screen_; }
  // The player closed the interstitial placeholder.
  void dismissInterstitial() { screen_.interstitial = -1; }
  // No fill: a rewarded video never becomes ready.
  void setNeverReady(bool never) { neverReady_ = never; }

  // Called once a frame by the program with the frame's real seconds.
  void advance(double realSeconds);

  // The requests so far, in order, in the wording of the log lines
  // ("show interstitial placement 3", "is rewarded video available
  // placement 7"). A long run asks every frame (the rewarded video's
  // availability), so only the newest kMaxRequests are kept: when the list
  // is full its older half goes.
  const std::vector<std::string>& requests() const { return requests_; }
  static constexpr size_t kMaxRequests = 1024;
  void clearRequests() { requests_.clear(); }
  bool initialised() const { return initialised_; }
  bool consent() const { return consent_; }
  bool rewardedReady() const { return rewarded_ == Rewarded::Ready; }
  size_t handlerCount() const { return handlers_.size(); }

  // --- AdPlatform ---
  void initialize(bool userConsent) override;
  void showBanner(int placement) override;
  void hideBanner() override;
  void showInterstitial(int placement) override;
  bool isRewardedVideoAvailable(int placement) override;
  void loadRewardedVideo(int placement) override;
  void showRewardedVideo(int placement) override;
  void showNativeAd(SceneObject& holder, int placement) override;
  int addRewardedVideoCompletedHandler(Handler handler) override;
  void removeRewardedVideoCompletedHandler(int handle) override;

 private:
  enum class Rewarded { None, Loading, Ready, Playing };
  void request(const std::string& what);

  Log* log_;
  double loadSeconds_;
  double watchSeconds_;
  bool neverReady_ = false;
  bool initialised_ = false;
  bool consent_ = false;
  Screen screen_;
  Rewarded rewarded_ = Rewarded::None;
  int rewardedPlacement_ = -1;
  double rewardedTimer_ = 0.0;  // seconds left in Loading or Playing
  std::map<int, Handler> handlers_;
  int nextHandle_ = 1;
  std::vector<std::string> requests_;
};

}  // namespace snow
