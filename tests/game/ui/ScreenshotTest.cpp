/*
 * Walks one session through the home screen, level list, settings, a round, a loss and a win, once
 * for each screen size. Each step starts on the screen the step before left, so the taps, closes
 * and waits must keep their order. Each stop goes to MaybeSave, and the home and win screens are
 * also checked by the colour of one pixel.
 */
#include <gtest/gtest.h>

#include "ScreensFixture.h"
#include "engine/render/Texture.h"
#include "game/progress/PrefInfo.h"

using namespace quill;

namespace {

// The screens as a player sees them, on a 9:16 phone and a 3:4 tablet; saved when
// QM_SCREENSHOT_DIR names a folder (docs/screenshots is made this way).
class ScreenShots : public ::testing::TestWithParam<test::ScreenSize> {};

struct Rgb {
  int r, g, b;
};
// Takes a fresh capture and maps fractions from 0 to 1 onto it. Scaling by size minus one keeps
// 1.0 on the last pixel: 0.5 of a 540-wide image is 269.5, cut to column 269.
Rgb PixelAt(qm::RenderSystem& render, float fx, float fy) {
  auto image = render.Capture();
  const uint8_t* p = image->Pixel(static_cast<int>(fx * static_cast<float>(image->width() - 1)),
                                  static_cast<int>(fy * static_cast<float>(image->height() - 1)));
  return {p[0], p[1], p[2]};
}

TEST_P(ScreenShots, EveryMainScreenDraws) {
  const test::ScreenSize size = GetParam();
  const std::string suffix = std::string("_") + size.name + ".png";
  test::Screens s(24, size);
  s.DrawPictures();
  // Past level 10, so the challenges show, yet short of 16, so Mode 1 still names the level it
  // waits for.
  PrefInfo::SetTotalUnlockedLevel(15, 0);
  PrefInfo::SetCoin(1250);
  s.Start();
  s.Seconds(0.5f);
  s.MaybeSave("screens_home" + suffix);
  EXPECT_TRUE(s.Shows("Home/Modes")) << "the challenges show from level 10";
  EXPECT_EQ(s.TextOf("Home/Modes/Mode 1/Text"), "<sprite=4>Lv.16") << "opens at level 16";
  EXPECT_EQ(s.TextOf("Home/Modes/Mode 2/Text"), "Coming soon");
  Rgb sky = PixelAt(*s.render, 0.5f, 0.3f);
  EXPECT_GT(sky.b, 150) << "the home backdrop's sky";

  s.Tap("Home/Center/Levels");
  s.Seconds(0.5f);
  s.MaybeSave("screens_levels" + suffix);
  s.Tap("Panels/Select Level Panel/Window/Close");
  s.Seconds(0.5f);

  s.Tap("Home/Top/Settings");
  s.Seconds(0.5f);
  s.MaybeSave("screens_settings" + suffix);
  s.Tap("Panels/Setting Panel/Window/Close");
  s.Seconds(0.5f);

  s.PlayFromHome();
  s.Seconds(0.5f);
  ASSERT_TRUE(s.Shows("Panels/Game UI"));
  s.MaybeSave("screens_hud" + suffix);

  s.Mission()->Lose();
  s.Seconds(2.6f);
  ASSERT_TRUE(s.Shows("Panels/Result Panel Fail"));
  s.MaybeSave("screens_lose" + suffix);
  // Retry starts another round in the same session, which the win below then ends.
  s.Tap("Panels/Result Panel Fail/Content/Retry");
  s.Seconds(0.5f);

  s.Mission()->SetMissionWin();
  s.Seconds(0.6f + 1.5f + 1.6f);
  ASSERT_TRUE(s.Shows("Panels/Result Panel"));
  s.MaybeSave("screens_win" + suffix);
  Rgb gold = PixelAt(*s.render, 0.5f, 0.92f);
  EXPECT_GT(gold.r, 200) << "the win screen's sunburst";
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenShots,
                         ::testing::Values(test::ScreenSize{"9x16", 540, 960}, test::ScreenSize{"3x4", 720, 960}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
