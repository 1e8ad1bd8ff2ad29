// What the shipped game shows: the fader covers the world, the backdrop fills any shape of
// screen, every mission has its own look and sound, and the headless picture is the windowed one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "ShippedGame.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "game/fx/BackGroundCastle.h"
#include "game/flow/NormalLevelMap.h"
#include "game/fx/SoundManager.h"
#include "game/ui/ResultPanel.h"
#include "engine/ui/CanvasGroup.h"
#include "game/ui/Fader.h"

using namespace quill;
using test::ShippedGame;
using test::ShippedRoundPlay;

namespace {

// Lava's fill (#F2662B) and its outline (#FFC23A): warm, bright, with little blue.
bool IsLava(const uint8_t* p) { return p[0] > 200 && p[1] > 80 && p[1] < 210 && p[2] < 90; }

// Counted between the HUD's top bar and its bottom buttons (some of them are orange too).
int LavaPixels(const qm::Texture& image) {
  int n = 0;
  for (int y = image.height() / 8; y < image.height() * 3 / 4; ++y)
    for (int x = 0; x < image.width(); ++x) n += IsLava(image.Pixel(x, y)) ? 1 : 0;
  return n;
}

// Rounds change behind the fader: at its full moment nothing of the world shows, the liquid
// drawn by its own camera included.
TEST(ShippedLook, NoLiquidShowsThroughTheFullFader) {
  ShippedGame game;
  auto& render = game.Screen(270, 480);
  ShippedRoundPlay play(game, "Level 1/round 1", ShippedRoundPlay::Input::Idle);
  ASSERT_TRUE(play.Start());
  play.PlayUntil(1.5f);
  auto before = render.Capture();
  ASSERT_GT(LavaPixels(*before), 200) << "the round's lava is on screen before the fade";

  ASSERT_TRUE(Fader::Instance);
  Fader::Instance->Fade();
  for (int i = 0; i < 300 && !Fader::Instance->isFull; ++i) play.Player().Step();
  ASSERT_TRUE(Fader::Instance->isFull);
  auto image = render.Capture();
  EXPECT_EQ(LavaPixels(*image), 0) << "lava drawn over the fader";
  // Between the HUD's top bar and its bottom buttons the screen is the fader's night-blue card,
  // far darker than the round was.
  auto brightness = [](const qm::Texture& t) {
    double sum = 0;
    for (int y = t.height() / 8; y < t.height() * 3 / 4; ++y)
      for (int x = 0; x < t.width(); ++x) sum += t.Pixel(x, y)[0] + t.Pixel(x, y)[1] + t.Pixel(x, y)[2];
    return sum / (3.0 * t.width() * (t.height() * 3 / 4 - t.height() / 8));
  };
  EXPECT_LT(brightness(*image), 70);
  EXPECT_LT(brightness(*image), brightness(*before) * 0.6) << "the world shows through the card";
}

struct Aspect {
  const char* name;
  int width, height;
};

class ShippedAspects : public ::testing::TestWithParam<Aspect> {};

// Outside the keep the mission's backdrop fills the view at any shape of screen: the edge
// columns never show the camera's bare clear colour (#8ED1E8) or black.
TEST_P(ShippedAspects, NoBareMarginShowsBesideTheKeep) {
  const Aspect a = GetParam();
  ShippedGame game;
  auto& render = game.Screen(a.width, a.height);
  ShippedRoundPlay play(game, "Level 2/round 0", ShippedRoundPlay::Input::Idle);
  ASSERT_TRUE(play.Start());
  play.PlayUntil(1.0f);
  auto image = render.Capture();
  ASSERT_TRUE(image);
  int bare = 0, looked = 0;
  const int edge = std::max(2, image->width() / 30);
  for (int y = image->height() / 8; y < image->height() * 3 / 4; ++y)
    for (int x : {0, edge / 2, edge, image->width() - 1 - edge, image->width() - 1 - edge / 2, image->width() - 1}) {
      const uint8_t* p = image->Pixel(x, y);
      const bool isClear = std::abs(p[0] - 0x8E) < 6 && std::abs(p[1] - 0xD1) < 6 && std::abs(p[2] - 0xE8) < 6;
      const bool isBlack = std::max({p[0], p[1], p[2]}) < 12;
      bare += isClear || isBlack ? 1 : 0;
      ++looked;
    }
  EXPECT_LT(bare, looked / 50) << bare << " of " << looked << " edge pixels are bare";
}

INSTANTIATE_TEST_SUITE_P(Screens, ShippedAspects,
                         ::testing::Values(Aspect{"Phone9x16", 270, 480}, Aspect{"Tablet3x4", 360, 480},
                                           Aspect{"Tall9x21", 206, 480}, Aspect{"Desktop16x9", 480, 270}),
                         [](const auto& info) { return std::string(info.param.name); });

// Every mission has a look and a sound of its own: the keep's back wall shows the mission's
// theme and its ambience loop plays under the music.
TEST(ShippedLook, EachMissionPlaysInItsOwnBackdropWithItsOwnAmbience) {
  struct Case {
    int mission;
    const char* art;
    const char* ambience;
  };
  for (Case c : {Case{1, "art/level-backdrop.svg", "amb_castle"}, Case{2, "art/forest.svg", "amb_forest"},
                 Case{3, "art/desert1.svg", "amb_desert"}, Case{4, "art/cold.svg", "amb_cold"},
                 Case{5, "art/castle.svg", "amb_castle"}}) {
    SCOPED_TRACE(c.mission);
    ShippedGame game;
    ShippedRoundPlay play(game, "Level " + std::to_string(c.mission) + "/round 0", ShippedRoundPlay::Input::Idle);
    ASSERT_TRUE(play.Start());
    ASSERT_TRUE(BackGroundCastle::Instance && BackGroundCastle::Instance->sr);
    EXPECT_EQ(BackGroundCastle::Instance->sr->sprite.Path(), c.art);
    ASSERT_TRUE(SoundManager::Instance);
    EXPECT_NE(SoundManager::Instance->ambience.find(c.ambience), std::string::npos) << SoundManager::Instance->ambience;
  }
}

std::shared_ptr<qm::Texture> HomeScreenAt(int width, int height) {
  ShippedGame game;
  game.Load();
  for (int i = 0; i < 57; ++i) game.engine.Frame(1.0f / 60);
  // Drawn only for the last frames (the slow part of a large software render): the same moment
  // of the home screen's life in both.
  auto& render = game.Screen(width, height);
  for (int i = 0; i < 3; ++i) game.engine.Frame(1.0f / 60);
  return render.Capture();
}

// The headless screen (540 × 960) shows what a phone's window twice that size shows, halved:
// screenshots tell the truth about what a player sees.
TEST(ShippedLook, TheHeadlessHomeScreenMatchesAWindowSizedOne) {
  auto small = HomeScreenAt(540, 960);
  auto large = HomeScreenAt(1080, 1920);
  ASSERT_TRUE(small && large);
  // A pixel of the small render matches when each channel lies within 8 levels of what the
  // large one shows over that pixel and a rim of one small pixel round it: edges and glyphs,
  // drawn at another resolution, may fall a pixel either way, but no part of the picture may
  // move further or change colour.
  int differing = 0;
  for (int y = 0; y < small->height(); ++y)
    for (int x = 0; x < small->width(); ++x) {
      const uint8_t* s = small->Pixel(x, y);
      bool isOff = false;
      for (int c = 0; c < 3 && !isOff; ++c) {
        int lo = 255, hi = 0;
        for (int ly = std::max(0, 2 * y - 2); ly <= std::min(large->height() - 1, 2 * y + 3); ++ly)
          for (int lx = std::max(0, 2 * x - 2); lx <= std::min(large->width() - 1, 2 * x + 3); ++lx) {
            lo = std::min<int>(lo, large->Pixel(lx, ly)[c]);
            hi = std::max<int>(hi, large->Pixel(lx, ly)[c]);
          }
        isOff = s[c] < lo - 8 || s[c] > hi + 8;
      }
      differing += isOff ? 1 : 0;
    }
  const int total = small->width() * small->height();
  EXPECT_LT(differing, total / 200) << differing << " of " << total << " pixels differ by more than 8 levels";
  RecordProperty("differingPixels", differing);
}

}  // namespace

namespace {

// From the last round of a mission to the win screen something always covers the screen: the
// round stays in view until the win screen, opening from transparent, is opaque; the bare
// backdrop never flashes between them.
TEST(ShippedLook, TheLastRoundStaysUnderTheWinScreenUntilItCoversIt) {
  ShippedGame game;
  ShippedRoundPlay play(game, "Level 1/round 1", ShippedRoundPlay::Input::Solution);
  ASSERT_TRUE(play.Start());
  play.PlayUntil(30);
  ASSERT_EQ(play.Player().verdict(), Solution::Verdict::Win);
  auto* mission = dynamic_cast<NormalLevelMap*>(GameController::Instance->levelManager->selectedLevelMap.get());
  ASSERT_TRUE(mission && mission->currentMap);
  qm::ObjectRef<LevelMap> round = mission->currentMap;
  ASSERT_TRUE(ResultPanel::Instance);
  int uncovered = 0, frames = 0;
  bool isOpen = false;
  for (; frames < 600 && !isOpen; ++frames) {
    game.engine.Frame(1.0f / 60);
    const bool isRoundShown = round && round->gameObject->activeInHierarchy();
    const bool isPanelShown = ResultPanel::Instance->gameObject->activeInHierarchy();
    auto* group = ResultPanel::Instance->GetComponent<qm::CanvasGroup>();  // made when it first wakes
    const float alpha = isPanelShown && group ? group->alpha : (isPanelShown ? 1.0f : 0.0f);
    if (!isRoundShown && alpha < 0.99f) ++uncovered;
    isOpen = isPanelShown && alpha >= 0.99f && !isRoundShown;
  }
  EXPECT_TRUE(isOpen) << "the win screen never opened over a hidden round";
  EXPECT_EQ(uncovered, 0) << "frames with neither the round nor an opaque win screen";
}

}  // namespace
