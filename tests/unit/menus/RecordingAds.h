// A recording ad platform for the menu tests: every call becomes a line in
// `calls` ("init true", "banner 0", "interstitial 6", "native 8 /Holder"),
// and an optional hook sees each line as it is made (to check what was on
// screen at that moment). Installed for the life of the object.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ads/AdPlatform.h"
#include "platform/SceneObject.h"

namespace snow::test {

class RecordingAds : public AdPlatform {
 public:
  RecordingAds() { AdPlatform::install(this); }
  ~RecordingAds() override { AdPlatform::install(nullptr); }

  void initialize(bool consent) override { note(std::string("init ") + (consent ? "true" : "false")); }
  void showBanner(int placement) override { note("banner " + std::to_string(placement)); }
  void hideBanner() override { note("hide banner"); }
  void showInterstitial(int placement) override { note("interstitial " + std::to_string(placement)); }
  bool isRewardedVideoAvailable(int placement) override {
    note("available? " + std::to_string(placement));
    return false;
  }
  void loadRewardedVideo(int placement) override { note("load video " + std::to_string(placement)); }
  void showRewardedVideo(int placement) override { note("show video " + std::to_string(placement)); }
  void showNativeAd(SceneObject& holder, int placement) override {
    note("native " + std::to_string(placement) + " " + holder.path());
  }
  int addRewardedVideoCompletedHandler(Handler) override { return 1; }
  void removeRewardedVideoCompletedHandler(int) override {}

  size_t count(const std::string& line) const {
    size_t n = 0;
    for (const auto& c : calls) n += c == line;
    return n;
  }

  std::vector<std::string> calls;
  std::function<void(const std::string&)> hook;

 private:
  void note(std::string line) {
    if (hook) hook(line);
    calls.push_back(std::move(line));
  }
};

}  // namespace snow::test
