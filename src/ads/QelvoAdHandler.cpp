#include "ads/QelvoAdHandler.h"

#include "ads/AdPlatform.h"

namespace snow {

// Each operation fetches the platform afresh: the instance may be replaced
// (tests, or a platform installed after start-up) and the facade keeps none.

void QelvoAdHandler::initializeSDK(bool consent) { AdPlatform::instance().initialize(consent); }

void QelvoAdHandler::showBanner() { AdPlatform::instance().showBanner(kBannerPlacement); }

void QelvoAdHandler::hideBanner() { AdPlatform::instance().hideBanner(); }

void QelvoAdHandler::showPlayButtonInterstitial() { AdPlatform::instance().showInterstitial(kPlayButtonPlacement); }

void QelvoAdHandler::showExitInterstitial() { AdPlatform::instance().showInterstitial(kExitPlacement); }

void QelvoAdHandler::showSuccessInterstitial() { AdPlatform::instance().showInterstitial(kSuccessPlacement); }

void QelvoAdHandler::showFailureInterstitial() { AdPlatform::instance().showInterstitial(kFailurePlacement); }

void QelvoAdHandler::showPauseRestartInterstitial() {
  AdPlatform::instance().showInterstitial(kPauseRestartPlacement);
}

void QelvoAdHandler::showPauseMenuInterstitial() { AdPlatform::instance().showInterstitial(kPauseMenuPlacement); }

// Availability first: a video that is already loaded is not fetched again.
void QelvoAdHandler::loadMediatedRewardedVideo() {
  AdPlatform& ads = AdPlatform::instance();
  if (!ads.isRewardedVideoAvailable(kRewardedPlacement)) ads.loadRewardedVideo(kRewardedPlacement);
}

// Availability first: with no video ready nothing is shown and a load starts.
void QelvoAdHandler::showMediatedRewardedVideo() {
  AdPlatform& ads = AdPlatform::instance();
  if (ads.isRewardedVideoAvailable(kRewardedPlacement))
    ads.showRewardedVideo(kRewardedPlacement);
  else
    ads.loadRewardedVideo(kRewardedPlacement);
}

}  // namespace snow
