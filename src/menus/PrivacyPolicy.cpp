/*
 * Turns the player's privacy answer into an ad start-up with or without consent. Accepting,
 * whether by hand or replayed by start from the stored value, initialises the ads at once and
 * shows the banner a second later; declining does both in one go.
 */
#include "menus/PrivacyPolicy.h"

#include "ads/QelvoAdHandler.h"
#include "platform/SceneObject.h"
#include "platform/SettingsStore.h"
#include "platform/System.h"
#include "platform/World.h"
#include "state/GameConstants.h"

namespace snow {

void PrivacyPolicy::describe(TypeBuilder<PrivacyPolicy>& t) {
  t.field("privacyPanel", &PrivacyPolicy::privacyPanel).field("privacyLink", &PrivacyPolicy::privacyLink);
  t.op("acceptPolicy", &PrivacyPolicy::acceptPolicy)
      .op("declinePolicy", &PrivacyPolicy::declinePolicy)
      .op("togglePrivacyPanel", &PrivacyPolicy::togglePrivacyPanel)
      .op("showBanner", &PrivacyPolicy::showBanner)
      .op("visitWebsite", &PrivacyPolicy::visitWebsite);
  // The page opened is fixed by the build, so scene content cannot point the
  // browser anywhere else.
  t.check([](const PrivacyPolicy& p) {
    return p.privacyLink == kBuildPrivacyLink
               ? std::string()
               : "field privacyLink: must be the build's privacy policy address " + kBuildPrivacyLink +
                     " (leave the field out, or set SNOWFIRE_PRIVACY_POLICY_LINK when configuring)";
  });
}

void PrivacyPolicy::start() {
  // A missing key reads as 0, so on a first run nothing happens here: the panel stays as the scene
  // has it and the ads wait for an answer.
  if (world().settings().getInt(GameConstants::privacy, 0) == 1) {
    if (privacyPanel) privacyPanel->setActive(false);
    GameConstants::policyPanelOn = true;
    acceptPolicy();
  }
}

void PrivacyPolicy::acceptPolicy() {
  if (privacyPanel) privacyPanel->setActive(false);
  // Initialisation comes before the delayed banner call, which gives it a second's head start.
  QelvoAdHandler::initializeSDK(true);
  invoke("showBanner", 1.0f);
  GameConstants::policyPanelOn = true;
  world().settings().setInt(GameConstants::privacy, 1);
  // Flushed now so that the acceptance is on disk for the next run.
  world().settings().flush();
}

void PrivacyPolicy::declinePolicy() {
  // Not stored: the panel asks again at the next load of the scene.
  if (privacyPanel) privacyPanel->setActive(false);
  QelvoAdHandler::initializeSDK(false);
  QelvoAdHandler::showBanner();
}

void PrivacyPolicy::togglePrivacyPanel(bool val) {
  if (privacyPanel) privacyPanel->setActive(val);
  // The flag is the opposite of the panel's visibility: showing the panel blocks the main menu's
  // back key, hiding it frees the key.
  GameConstants::policyPanelOn = !val;
}

void PrivacyPolicy::showBanner() { QelvoAdHandler::showBanner(); }

void PrivacyPolicy::visitWebsite() { world().system().openUrl(privacyLink); }

}  // namespace snow
