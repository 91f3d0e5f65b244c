// The menus drawn with their flat fills cut to what shows (UiOverdraw.h)
// against the same frames with every layer filled whole: the same pixels,
// with the settings screen open over the main menu too (a card over
// buttons) and over the game's pause panel.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/Ui.h"
#include "render/DrawList.h"
#include "WindowFixture.h"

namespace snow::test {
namespace {

class MenuOverdrawTest : public AdsWindowFixture {
 protected:
  void SetUp() override { openWithAdsOrSkip(1280, 720); }
  std::vector<uint8_t> frame(bool trim) {
    const std::vector<Component*>& live = w.engine().liveComponents();
    renderer->drawScene(collectDrawList(live, w.engine().mainCamera()));
    ui->trimOverdraw = trim;
    ui->draw(live, false);
    std::vector<uint8_t> rgba;
    int rw = 0, rh = 0;
    EXPECT_TRUE(renderer->readPixels(rgba, rw, rh));
    renderer->present();
    return rgba;
  }
  // Returns the share of fill pixels the trimming leaves.
  float expectSameWithAndWithoutTrimming() {
    frame(true);  // the font atlas and the layout settle on a first frame
    const std::vector<uint8_t> whole = frame(false);
    const float wholeArea = ui->lastFillArea();
    const std::vector<uint8_t> trimmed = frame(true);
    EXPECT_EQ(differingPixels(whole, trimmed, 1), 0u);
    EXPECT_LE(ui->lastFillArea(), wholeArea);
    return ui->lastFillArea() / wholeArea;
  }
};

TEST_F(MenuOverdrawTest, TheMainMenuAndItsSettingsLookTheSameWithFewerLayers) {
  if (!ui) return;
  w.settings().setInt(GameConstants::privacy, 1);
  w.loadShipped("MainMenu");
  w.step(2);
  // Its raised buttons are mostly opaque layers over each other.
  EXPECT_LT(expectSameWithAndWithoutTrimming(), 0.75f);
  ASSERT_TRUE(w.get<Button>("/Canvas/SettingsBtn").click());
  w.step();
  expectSameWithAndWithoutTrimming();
}

// A first visit: the privacy card over the main menu's full-screen dim.
// The dim shows only round the card, and the card's buttons lie inside it:
// cut with the card first, the dim is four pieces and its fills come to
// well under half of what whole layers fill.
TEST_F(MenuOverdrawTest, TheDimUnderTheFirstVisitsPrivacyCardIsCutRoundTheCard) {
  if (!ui) return;
  w.loadShipped("MainMenu");
  w.step(2);
  ASSERT_TRUE(w.at("/Canvas/PrivacyPanel").activeInHierarchy());
  // 0.34 here; 0.76 when the card's buttons cut the dim first.
  EXPECT_LT(expectSameWithAndWithoutTrimming(), 0.5f);
}

TEST_F(MenuOverdrawTest, ThePausePanelAndTheSettingsOverItLookTheSame) {
  if (!ui) return;
  w.loadShipped("GamePlay");
  w.step(2);
  w.at("/PausePanel").setActive(true);
  expectSameWithAndWithoutTrimming();
  ASSERT_TRUE(w.get<Button>("/PausePanel/SettingsBtn").click());
  w.step();
  expectSameWithAndWithoutTrimming();
}

}  // namespace
}  // namespace snow::test
