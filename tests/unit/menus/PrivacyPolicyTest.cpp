/*
 * Checks how the answer to the privacy panel reaches the ad platform, the consent flag and the
 * settings store. With no stored answer, the start shows the panel and initialises nothing.
 * Accepting initialises with consent, stores the answer and asks for the banner a second later,
 * while declining initialises without consent and asks for it at once. The rest covers reopening
 * the panel and the fixed address of the policy page.
 */
#include <gtest/gtest.h>

#include "engine/SceneLoader.h"
#include "menus/PrivacyPolicy.h"
#include "state/GameConstants.h"
#include "support/TestWorld.h"
#include "unit/menus/RecordingAds.h"

namespace snow::test {
namespace {

// The panel is active in the JSON, so if it is hidden after the start, the behaviour has hidden
// it.
const char* kConsent = R"({
  "objects": [
    {"name": "Consent", "components": [{"type": "PrivacyPolicy", "privacyPanel": "/Canvas/PrivacyPanel"}]},
    {"name": "Canvas", "children": [{"name": "PrivacyPanel", "components": [{"type": "Panel"}]}]}
  ]})";

class PrivacyPolicyTest : public ::testing::Test {
 protected:
  // May be called several times in one test: the world and its settings stay, so a second call
  // stands for a later start with the same store.
  void open() {
    w.loadJson("MainMenu", kConsent);
    w.step();
  }
  PrivacyPolicy& policy() { return w.get<PrivacyPolicy>("/Consent"); }
  bool panelShown() { return w.at("/Canvas/PrivacyPanel").activeSelf(); }

  TestWorld w;
  RecordingAds ads;
};

TEST_F(PrivacyPolicyTest, FreshInstallShowsThePanelAndInitialisesNothingUntilAnswered) {
  open();
  // Five seconds is well past the one-second banner delay, so a delayed request would show up too.
  w.run(5.0);
  EXPECT_TRUE(panelShown());
  EXPECT_TRUE(ads.calls.empty());
  EXPECT_FALSE(GameConstants::policyPanelOn);
  EXPECT_FALSE(w.settings().hasKey("privacy"));
}

TEST_F(PrivacyPolicyTest, AcceptStoresAndFlushesAtOnceAndRequestsTheBannerOneSecondLater) {
  open();
  policy().acceptPolicy();
  EXPECT_FALSE(panelShown());
  EXPECT_TRUE(GameConstants::policyPanelOn);
  EXPECT_EQ(ads.calls, (std::vector<std::string>{"init true"}));
  // Reads what was flushed, not just what was set; at() throws if the key is missing there, which
  // fails the test.
  EXPECT_EQ(w.settings().flushed.at("privacy"), 1);
  // 0.95 s and then 0.95 + 0.1 = 1.05 s lie on either side of the one-second delay.
  w.run(0.95);
  EXPECT_EQ(ads.count("banner 0"), 0u);
  w.run(0.1);
  EXPECT_EQ(ads.calls, (std::vector<std::string>{"init true", "banner 0"}));
}

TEST_F(PrivacyPolicyTest, StoredAcceptanceIsRepeatedAtEveryStartWithoutThePanel) {
  w.settings().values["privacy"] = 1;
  for (int load = 0; load < 2; ++load) {
    SCOPED_TRACE(load);
    ads.calls.clear();
    w.settings().flushes = 0;
    open();
    EXPECT_FALSE(panelShown());
    EXPECT_TRUE(GameConstants::policyPanelOn);
    EXPECT_EQ(ads.calls, (std::vector<std::string>{"init true"}));
    EXPECT_EQ(w.settings().flushes, 1);
    w.run(1.0);
    EXPECT_EQ(ads.calls, (std::vector<std::string>{"init true", "banner 0"}));
  }
}

TEST_F(PrivacyPolicyTest, DeclineInitialisesWithoutConsentShowsTheBannerAtOnceAndStoresNothing) {
  open();
  policy().declinePolicy();
  EXPECT_FALSE(panelShown());
  EXPECT_EQ(ads.calls, (std::vector<std::string>{"init false", "banner 0"}));
  EXPECT_FALSE(GameConstants::policyPanelOn);
  EXPECT_FALSE(w.settings().hasKey("privacy"));
  EXPECT_EQ(w.settings().flushes, 0);
  // The next load of the scene asks again.
  open();
  EXPECT_TRUE(panelShown());
}

TEST_F(PrivacyPolicyTest, ReopeningThePanelClearsTheFlagButNotTheStoredAcceptance) {
  open();
  policy().acceptPolicy();
  ads.calls.clear();
  policy().togglePrivacyPanel(true);
  EXPECT_TRUE(panelShown());
  EXPECT_FALSE(GameConstants::policyPanelOn);
  // Reopening lowers only the flag in memory; the stored 1 stays, and a start that finds it counts
  // as accepted.
  EXPECT_EQ(w.settings().values.at("privacy"), 1);
  policy().togglePrivacyPanel(false);
  EXPECT_FALSE(panelShown());
  // Closing without a new answer raises the flag again, and without initialising the ads a second
  // time.
  EXPECT_TRUE(GameConstants::policyPanelOn);
  EXPECT_TRUE(ads.calls.empty());
}

TEST_F(PrivacyPolicyTest, PolicyPageIsTheBuildAddressOpenedThroughTheSystem) {
  open();
  EXPECT_EQ(policy().privacyLink, SNOWFIRE_PRIVACY_POLICY_LINK);
  policy().visitWebsite();
  EXPECT_EQ(w.system().opened, (std::vector<std::string>{SNOWFIRE_PRIVACY_POLICY_LINK}));
  EXPECT_TRUE(panelShown());
}

TEST_F(PrivacyPolicyTest, ASceneCannotPointThePolicyPageElsewhere) {
  try {
    w.loadJson("Bad", R"({"objects": [{"name": "Consent", "components": [
        {"type": "PrivacyPolicy", "privacyLink": "file:///etc/passwd"}]}]})");
    // Reached only if the loader accepts the address; without it, a load that does not throw would
    // pass the test.
    FAIL() << "the scene loaded";
  } catch (const SceneError& e) {
    EXPECT_NE(std::string(e.what()).find("scene Bad.json: object /Consent: PrivacyPolicy: field privacyLink: must be "
                                         "the build's privacy policy address"),
              std::string::npos)
        << e.what();
  }
  // Naming the build's own address in a scene is allowed; an exception here would escape and fail
  // the test.
  w.loadJson("Same", std::string(R"({"objects": [{"name": "Consent", "components": [
        {"type": "PrivacyPolicy", "privacyLink": ")") + SNOWFIRE_PRIVACY_POLICY_LINK + R"("}]}]})");
}

}  // namespace
}  // namespace snow::test
