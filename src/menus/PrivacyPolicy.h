// The first-run privacy consent panel of the main menu. Its answer sets the
// consent flag the ads are initialised with; an acceptance is stored under
// "privacy" and repeated at every start of the scene without the panel; a
// decline is not stored. It sets GameConstants::policyPanelOn, which gates the
// main menu's back key. Depends on the ad facade and the settings store.
//
// The policy page is a build setting (SNOWFIRE_PRIVACY_POLICY_LINK): a scene
// may leave `privacyLink` out or repeat that address, nothing else.
#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/TypeRegistry.h"

namespace snow {

class SceneObject;

class PrivacyPolicy : public Behaviour {
 public:
  static void describe(TypeBuilder<PrivacyPolicy>& t);

  // The engine calls this once, before the first frame: a stored acceptance
  // hides the panel and accepts again.
  void start() override;

  void acceptPolicy();
  void declinePolicy();
  void togglePrivacyPanel(bool val);
  // Delayed call target, 1 s after acceptPolicy.
  void showBanner();
  void visitWebsite();

  SceneObject* privacyPanel = nullptr;
  std::string privacyLink = kBuildPrivacyLink;

  static inline const std::string kBuildPrivacyLink = SNOWFIRE_PRIVACY_POLICY_LINK;
};

}  // namespace snow
