/*
 * Drives the coin burst on a small canvas in fixed 5 ms frames and checks launch times, flight and
 * reuse of icons. SetUp starts a burst from one transform, the icons fly to the configured target,
 * and the tests count the active icons after each frame. The effect's isActive flag covers only
 * the launching phase, so a new burst can be requested while icons are still flying.
 */
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/fx/RewardEffect.h"
#include "tests/game/fx/FxTestSupport.h"

namespace quill {
namespace {

// A canvas with the coin burst layer, the earned-coin text in the middle and the coin counter
// in the top-right corner.
struct Burst : test::FxWorld {
  Burst() {
    qm::GameObject* canvas = qm::GameObject::Create("Canvas");
    canvas->AddComponent<qm::Canvas>();
    from = Element("Earned", canvas, {0.5f, 0.5f}, {0, -200});
    counter = Element("Counter", canvas, {1, 1}, {-150, -100});
    qm::GameObject* layer = Element("Reward", canvas, {0.5f, 0.5f}, {0, 0})->gameObject;
    // The layer stays inactive until its children, targets and sprites are set, so the component
    // first becomes active with its setup complete.
    layer->SetActive(false);
    effect = layer->AddComponent<RewardEffect>();
    Element("Holder", layer, {0.5f, 0.5f}, {0, 0});
    qm::Transform* coin = Element("Coin", layer, {0.5f, 0.5f}, {0, 0});
    coin->gameObject->AddComponent<qm::Image>();
    coin->gameObject->SetActive(false);
    effect->targets = {counter};
    effect->sprites = {qm::AssetRef<qm::Sprite>("art/coin.svg")};
    layer->SetActive(true);
    engine.RunFrames(1, Step);
  }
  static qm::Transform* Element(const std::string& name, qm::GameObject* parent, qm::Vec2 anchor, qm::Vec2 at) {
    qm::GameObject* go = qm::GameObject::Create(name, parent);
    auto* rt = go->AddComponent<qm::RectTransform>();
    // Both anchors share one point, so the position is an offset from it: the counter sits 150
    // left of and 100 below the top-right corner.
    rt->anchorMin = rt->anchorMax = anchor;
    rt->anchoredPosition = at;
    rt->sizeDelta = {80, 80};
    return go->transform;
  }
  int Shown() {
    int n = 0;
    for (auto& icon : effect->listCoinTransform) n += icon && icon->gameObject->activeSelf();
    return n;
  }
  void Frames(int n) { engine.RunFrames(n, Step); }
  // A quarter of the 0.02 s launch spacing, fine enough to tell neighbouring launches apart.
  static constexpr float Step = 0.005f;

  qm::Transform* from = nullptr;
  qm::Transform* counter = nullptr;
  RewardEffect* effect = nullptr;
};

TEST(RewardEffect, AQuickBurstOf15LaunchesEvery002SecondsAndAcceptsRequestsAgainAfter03) {
  Burst b;
  // The 0.1 s delay puts the first launch at 0.1 s and the fifteenth near 0.1 + 14 * 0.02 = 0.38
  // s; requests are accepted again at 0.1 + 0.3 = 0.4 s.
  b.effect->SetUp(15, b.from, true, 0, 0.1f, 0);
  std::vector<float> launches;
  float acceptingAt = -1;
  for (int frame = 1; frame <= 120; ++frame) {
    const int before = b.Shown();
    b.Frames(1);
    const float t = static_cast<float>(frame) * Burst::Step;
    // Records one time per newly shown icon, so two launches in one frame give a gap of 0 and fail
    // the spacing check.
    for (int i = before; i < b.Shown(); ++i) launches.push_back(t);
    if (acceptingAt < 0 && !b.effect->isActive) acceptingAt = t;
  }
  ASSERT_EQ(launches.size(), 15u);
  EXPECT_NEAR(launches[0], 0.1f, 0.011f);
  for (size_t i = 1; i < launches.size(); ++i) EXPECT_NEAR(launches[i] - launches[i - 1], 0.02f, 0.0051f) << i;
  EXPECT_NEAR(acceptingAt, 0.4f, 0.011f);
}

TEST(RewardEffect, IconsFlyToTheCounterAndVanishThere) {
  Burst b;
  b.effect->SetUp(5, b.from, false, 0, 0, 0);
  const qm::Vec2 target = RewardEffect::CanvasPoint(b.counter);
  float closest = 1e9f;
  // The first ten frames run even with nothing shown, since the loop would otherwise end before
  // the first launch. The cap of 600 frames is 3 s.
  for (int frame = 0; frame < 600 && (b.Shown() > 0 || frame < 10); ++frame) {
    b.Frames(1);
    for (auto& icon : b.effect->listCoinTransform)
      if (icon->gameObject->activeSelf()) closest = std::min(closest, (RewardEffect::CanvasPoint(icon) - target).Magnitude());
  }
  EXPECT_LT(closest, 1.0f);
  EXPECT_EQ(b.Shown(), 0);
  ASSERT_EQ(b.effect->listImg.size(), 5u);
  EXPECT_TRUE(b.effect->listImg[0]->currentSprite()) << "the coin picture";
}

TEST(RewardEffect, ABurstWhileLaunchingIsIgnoredAndOneAfterClearsTheIconsInFlight) {
  Burst b;
  b.effect->SetUp(15, b.from, true, 0, 0, 0);
  b.Frames(20);  // 0.1 s: five launched
  b.effect->SetUp(3, b.counter, true, 0, 0, 0);
  b.Frames(50);  // 0.35 s: all launched, none arrived yet
  EXPECT_FALSE(b.effect->isActive);
  EXPECT_EQ(b.Shown(), 15) << "the second request changed the first burst";

  // The 0.5 s delay keeps the new burst's own icons off the screen, so a count of 0 right after
  // the call proves the old ones were cleared.
  b.effect->SetUp(3, b.from, true, 0, 0.5f, 0);
  EXPECT_EQ(b.Shown(), 0) << "the icons in flight are cleared";
  // 1.5 s is long enough for the three new icons to launch and arrive too, so none may be left.
  b.Frames(300);
  EXPECT_EQ(b.Shown(), 0) << "a cleared icon came back";
  EXPECT_EQ(b.effect->listCoinTransform.size(), 15u) << "the pool is reused";
}

}  // namespace
}  // namespace quill
