#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/reflect/Assets.h"

using namespace qm;

namespace {

// A stand-in for a big asset (a backdrop's pixels): counts how often it is read from disk and
// how many copies are alive.
struct Backdrop {
  static inline int loads = 0;
  static inline int alive = 0;
  Backdrop() { ++alive; }
  ~Backdrop() { --alive; }
  Backdrop(const Backdrop&) = delete;
  Backdrop& operator=(const Backdrop&) = delete;
};

class AssetsCache : public ::testing::Test {
 protected:
  void SetUp() override {
    Backdrop::loads = Backdrop::alive = 0;
    Assets::RegisterLoader<Backdrop>([](const std::string& path) -> std::shared_ptr<Backdrop> {
      ++Backdrop::loads;
      if (path.rfind("missing/", 0) == 0) return nullptr;
      return std::make_shared<Backdrop>();
    });
    Assets::ClearCache();
  }
  void TearDown() override { Assets::ClearCache(); }
};

TEST_F(AssetsCache, AnAssetInUseIsSharedNotLoadedAgain) {
  auto shown = Assets::Load<Backdrop>("art/win.png");
  auto again = Assets::Load<Backdrop>("art/win.png");
  EXPECT_EQ(shown.get(), again.get());
  EXPECT_EQ(Backdrop::loads, 1);
  EXPECT_EQ(Backdrop::alive, 1);
}

TEST_F(AssetsCache, AnAssetIsFreedWithItsLastUser) {
  std::weak_ptr<Backdrop> seen;
  {
    auto screen = Assets::Load<Backdrop>("art/lose.png");
    seen = screen;
  }
  EXPECT_TRUE(seen.expired());
  EXPECT_EQ(Backdrop::alive, 0);
  auto back = Assets::Load<Backdrop>("art/lose.png");
  EXPECT_NE(back, nullptr);
  EXPECT_EQ(Backdrop::loads, 2);
}

// A session that shows the same screens again and again holds one copy of each, not one per visit.
TEST_F(AssetsCache, ShowingScreensFiftyTimesKeepsOneCopyOfEach) {
  for (int visit = 0; visit < 50; ++visit) {
    auto win = Assets::Load<Backdrop>("art/win.png");
    auto lose = Assets::Load<Backdrop>("art/lose.png");
    auto sameWin = Assets::Load<Backdrop>("art/win.png");
    ASSERT_EQ(Backdrop::alive, 2) << "visit " << visit;
  }
  EXPECT_EQ(Backdrop::alive, 0);
}

TEST_F(AssetsCache, AFileThatFailedIsNotReadAgainOnEveryRequest) {
  for (int frame = 0; frame < 10; ++frame) EXPECT_EQ(Assets::Load<Backdrop>("missing/poster.png"), nullptr);
  EXPECT_EQ(Backdrop::loads, 1);
}

}  // namespace
