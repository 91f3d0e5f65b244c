/*
 * Checks the ad calls at two levels: which platform requests each handler operation makes, and
 * what the simulated platform then shows, logs and completes. The handler's operations take no
 * platform argument; they reach the installed one, so each test installs its own or clears it
 * first. Simulated loading and watching move on through advance(), which lets a test stop just
 * before and just after a deadline. Requests are compared as text, either from the platform's own
 * list or from the log.
 */
#include <gtest/gtest.h>

#include <functional>

#include "ads/AdPlatform.h"
#include "ads/QelvoAdHandler.h"
#include "ads/TestAdPlatform.h"
#include "platform/Log.h"
#include "platform/NativeAdView.h"
#include "support/TestWorld.h"

namespace snow::test {
namespace {

// Installs a platform for one test and restores the default afterwards.
struct Installed {
  // Only the address is handed over, so the platform must outlive this object.
  explicit Installed(AdPlatform& p) { AdPlatform::install(&p); }
  ~Installed() { AdPlatform::install(nullptr); }
};

// Runs one handler operation per row on a fresh platform and compares the whole request list, so
// an extra, missing or misordered call fails too.
TEST(QelvoAdHandlerTest, EachOperationMakesExactlyItsPlatformCallsWithItsPlacement) {
  struct Case {
    const char* name;
    std::function<void()> call;
    bool videoReady;
    std::vector<std::string> requests;
  };
  // The last four rows cover both sides of the availability check. Loading with a video ready
  // stops after the question, and showing with none ready turns into a load.
  const Case cases[] = {
      {"initializeSDK(true)", [] { QelvoAdHandler::initializeSDK(true); }, false, {"initialise consent true"}},
      {"initializeSDK(false)", [] { QelvoAdHandler::initializeSDK(false); }, false, {"initialise consent false"}},
      {"showBanner", QelvoAdHandler::showBanner, false, {"show banner placement 0"}},
      {"hideBanner", QelvoAdHandler::hideBanner, false, {"hide banner"}},
      {"showPlayButtonInterstitial", QelvoAdHandler::showPlayButtonInterstitial, false,
       {"show interstitial placement 1"}},
      {"showSuccessInterstitial", QelvoAdHandler::showSuccessInterstitial, false, {"show interstitial placement 2"}},
      {"showFailureInterstitial", QelvoAdHandler::showFailureInterstitial, false, {"show interstitial placement 3"}},
      {"showPauseRestartInterstitial", QelvoAdHandler::showPauseRestartInterstitial, false,
       {"show interstitial placement 4"}},
      {"showPauseMenuInterstitial", QelvoAdHandler::showPauseMenuInterstitial, false,
       {"show interstitial placement 5"}},
      {"showExitInterstitial", QelvoAdHandler::showExitInterstitial, false, {"show interstitial placement 6"}},
      {"loadMediatedRewardedVideo, none ready", QelvoAdHandler::loadMediatedRewardedVideo, false,
       {"is rewarded video available placement 7", "load rewarded video placement 7"}},
      {"loadMediatedRewardedVideo, one ready", QelvoAdHandler::loadMediatedRewardedVideo, true,
       {"is rewarded video available placement 7"}},
      {"showMediatedRewardedVideo, one ready", QelvoAdHandler::showMediatedRewardedVideo, true,
       {"is rewarded video available placement 7", "show rewarded video placement 7"}},
      {"showMediatedRewardedVideo, none ready", QelvoAdHandler::showMediatedRewardedVideo, false,
       {"is rewarded video available placement 7", "load rewarded video placement 7"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // No log, a load time of zero and a watch of one second. The zero lets the set-up below have a
    // video ready without calling advance().
    TestAdPlatform ads(nullptr, 0.0, 1.0);
    Installed on(ads);
    // The platform must be initialised before the load, or the load would bring no video. The
    // set-up's own requests are then cleared so that only those of the tested call are compared.
    if (c.videoReady) {
      ads.initialize(true);
      ads.loadRewardedVideo(QelvoAdHandler::kRewardedPlacement);
      ASSERT_TRUE(ads.rewardedReady());
      ads.clearRequests();
    }
    c.call();
    EXPECT_EQ(ads.requests(), c.requests);
  }
}

// Clearing the platform still leaves instance() usable: the calls go to the default one, which
// reports no video available.
TEST(QelvoAdHandlerTest, WithNoPlatformInstalledEveryOperationIsHarmless) {
  AdPlatform::install(nullptr);
  QelvoAdHandler::initializeSDK(true);
  QelvoAdHandler::showBanner();
  QelvoAdHandler::showMediatedRewardedVideo();
  EXPECT_FALSE(AdPlatform::instance().isRewardedVideoAvailable(7));
}

class TestAdPlatformTest : public ::testing::Test {
 protected:
  TestAdPlatformTest() {
    log.setStderr(false);
    log.setKeepLines(true);
  }
  // What the privacy answer does before any ad is asked for.
  void initialise() {
    // Tests that start here compare only the requests made after the initialisation.
    QelvoAdHandler::initializeSDK(true);
    ads.clearRequests();
  }
  // The order of these three members matters: the platform is given the log's address and is
  // itself installed by the last member. Destruction runs in reverse, so the platform is
  // uninstalled before it goes away, and the log goes last.
  Log log;
  TestAdPlatform ads{&log, 1.0, 3.0};
  Installed on{ads};
};

// Before the privacy answer initialises the platform, every request is
// taken (and logged) but nothing reaches the screen: no banner, no
// interstitial, no native ad, and a load brings no video. Once initialised,
// the same requests show.
TEST_F(TestAdPlatformTest, BeforeTheInitialisationNothingIsShown) {
  // This world supplies only the scene with the native ad view. The ad lines are looked for in the
  // fixture's log, not in the world's.
  TestWorld w;
  w.loadJson("S", R"({"objects": [{"name": "Ad", "components": [{"type": "NativeAdView"}]}]})");
  auto& view = w.get<NativeAdView>("/Ad");
  // The same round runs before and after the initialisation. Advancing 5 s is well past the 1 s
  // load, so a video that could arrive would be ready for the show. No time passes after that
  // show, so the 3 s video is still playing when the second round is checked.
  auto askForEverything = [&] {
    QelvoAdHandler::showBanner();
    QelvoAdHandler::showPlayButtonInterstitial();
    ads.showNativeAd(w.at("/Ad"), 8);
    QelvoAdHandler::loadMediatedRewardedVideo();
    ads.advance(5.0);
    QelvoAdHandler::showMediatedRewardedVideo();
  };
  askForEverything();
  EXPECT_FALSE(ads.screen().bannerShown);
  EXPECT_EQ(ads.screen().interstitial, -1);
  EXPECT_TRUE(view.content.empty());
  EXPECT_FALSE(ads.rewardedReady());
  EXPECT_FALSE(ads.screen().rewardedPlaying);
  EXPECT_TRUE(log.contains("info: ads: show banner placement 0"));
  EXPECT_TRUE(log.contains("info: ads: show interstitial placement 1"));

  // Consent is refused here on purpose: it is the initialisation, not a yes, that lets ads show.
  QelvoAdHandler::initializeSDK(false);
  askForEverything();
  EXPECT_TRUE(ads.screen().bannerShown);
  EXPECT_EQ(ads.screen().interstitial, 1);
  EXPECT_FALSE(view.content.empty());
  EXPECT_TRUE(ads.screen().rewardedPlaying);
}

// Calls initializeSDK directly because its line is part of the expected log. The load gives two
// lines, as the handler asks for availability before it requests a video.
TEST_F(TestAdPlatformTest, LogsEachRequestAsOneInfoLine) {
  QelvoAdHandler::initializeSDK(true);
  QelvoAdHandler::showFailureInterstitial();
  QelvoAdHandler::showBanner();
  QelvoAdHandler::hideBanner();
  QelvoAdHandler::loadMediatedRewardedVideo();
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"info: ads: initialise consent true",
                                                   "info: ads: show interstitial placement 3",
                                                   "info: ads: show banner placement 0", "info: ads: hide banner",
                                                   "info: ads: is rewarded video available placement 7",
                                                   "info: ads: load rewarded video placement 7"}));
}

// An interstitial of -1 means none is on screen; otherwise the field holds the placement, 2 for
// the success one.
TEST_F(TestAdPlatformTest, ScreenShowsTheBannerAndTheInterstitialUntilDismissed) {
  initialise();
  QelvoAdHandler::showBanner();
  QelvoAdHandler::showSuccessInterstitial();
  EXPECT_TRUE(ads.screen().bannerShown);
  EXPECT_EQ(ads.screen().bannerPlacement, 0);
  EXPECT_EQ(ads.screen().interstitial, 2);
  ads.dismissInterstitial();
  QelvoAdHandler::hideBanner();
  EXPECT_EQ(ads.screen().interstitial, -1);
  EXPECT_FALSE(ads.screen().bannerShown);
}

TEST_F(TestAdPlatformTest, RewardedVideoIsReadyAfterTheLoadAndCompletesAfterTheWatchOnce) {
  initialise();
  int completions = 0;
  ads.addRewardedVideoCompletedHandler([&] { ++completions; });
  QelvoAdHandler::loadMediatedRewardedVideo();
  // Loading takes 1 s: at 0.9 s nothing is ready, at 1.1 s the video is. The 3 s watch is checked
  // the same way below, at 2.9 s and 3.1 s.
  ads.advance(0.9);
  EXPECT_FALSE(ads.isRewardedVideoAvailable(7));
  ads.advance(0.2);
  EXPECT_TRUE(ads.isRewardedVideoAvailable(7));
  // A second load while one is ready makes no load request.
  ads.clearRequests();
  QelvoAdHandler::loadMediatedRewardedVideo();
  EXPECT_EQ(ads.requests(), std::vector<std::string>{"is rewarded video available placement 7"});

  QelvoAdHandler::showMediatedRewardedVideo();
  EXPECT_TRUE(ads.screen().rewardedPlaying);
  ads.advance(2.9);
  EXPECT_EQ(completions, 0);
  ads.advance(0.2);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(ads.screen().rewardedPlaying);
  EXPECT_TRUE(log.contains("info: ads: rewarded video completed placement 7"));
  // The video is used up: no second completion, and none ready.
  ads.advance(10.0);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(ads.isRewardedVideoAvailable(7));
}

// The log tells the two outcomes apart: a load line must be there and a show line must not. The
// load started this way is a normal one, ready once its full second has passed.
TEST_F(TestAdPlatformTest, ShowWithNoVideoReadyShowsNothingAndStartsALoad) {
  initialise();
  QelvoAdHandler::showMediatedRewardedVideo();
  EXPECT_FALSE(ads.screen().rewardedPlaying);
  EXPECT_TRUE(log.contains("info: ads: load rewarded video placement 7"));
  EXPECT_FALSE(log.contains("info: ads: show rewarded video placement 7"));
  ads.advance(1.0);
  EXPECT_TRUE(ads.rewardedReady());
}

TEST_F(TestAdPlatformTest, NeverReadySwitchKeepsEveryVideoAway) {
  initialise();
  ads.setNeverReady(true);
  int completions = 0;
  ads.addRewardedVideoCompletedHandler([&] { ++completions; });
  QelvoAdHandler::loadMediatedRewardedVideo();
  // Sixty times the load time, so the video is withheld rather than late. The show that follows
  // finds none ready, and another long wait changes nothing.
  ads.advance(60.0);
  EXPECT_FALSE(ads.isRewardedVideoAvailable(7));
  QelvoAdHandler::showMediatedRewardedVideo();
  ads.advance(60.0);
  EXPECT_FALSE(ads.screen().rewardedPlaying);
  EXPECT_EQ(completions, 0);
}

TEST_F(TestAdPlatformTest, RemovedHandlerIsNotCalledAndAHandlerMayRemoveItself) {
  initialise();
  int first = 0, second = 0;
  // The handler captures h1 by reference because its id is known only once the add call has
  // returned.
  int h1 = 0;
  h1 = ads.addRewardedVideoCompletedHandler([&] {
    ++first;
    // Removes the entry while the platform is running its completion handlers, so the platform
    // must cope with its list changing during the calls.
    ads.removeRewardedVideoCompletedHandler(h1);
  });
  int h2 = ads.addRewardedVideoCompletedHandler([&] { ++second; });
  ads.removeRewardedVideoCompletedHandler(h2);
  // One round loads for 1 s and watches for 3 s, which completes one video. The first round runs
  // the self-removing handler; the second proves that it is gone, so its count stays at 1.
  for (int round = 0; round < 2; ++round) {
    QelvoAdHandler::loadMediatedRewardedVideo();
    ads.advance(1.0);
    QelvoAdHandler::showMediatedRewardedVideo();
    ads.advance(3.0);
  }
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(ads.handlerCount(), 0u);
}

// A request for a disabled view is logged but draws nothing. After enabling, a new request fills
// the view, which is why the log holds two lines for one drawn ad.
TEST_F(TestAdPlatformTest, NativeAdIsDrawnOnlyIntoAnEnabledView) {
  initialise();
  TestWorld w;
  w.loadJson("S", R"({"objects": [{"name": "Ad", "components": [{"type": "NativeAdView", "enabled": false}]}]})");
  auto& view = w.get<NativeAdView>("/Ad");
  ads.showNativeAd(w.at("/Ad"), 8);
  EXPECT_TRUE(view.content.empty());
  view.setEnabled(true);
  ads.showNativeAd(w.at("/Ad"), 8);
  EXPECT_FALSE(view.content.empty());
  EXPECT_EQ(log.count("info: ads: show native ad placement 8"), 2u);
}

}  // namespace
}  // namespace snow::test
