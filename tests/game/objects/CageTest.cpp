/*
 * Tests a cage that a hero opens by walking into it, a funnel that gathers small bodies, and a row
 * of key icons that pop in one by one. Each test runs in a PieceLevel, and the timed sequences are
 * checked partway as well as at the end. The lengths of those runs therefore matter: each stop
 * lies between two steps, and a change to a delay or an animation's length can move a check to the
 * wrong side.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Transform.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "game/objects/Cage.h"
#include "game/objects/CageHandler.h"
#include "game/objects/KeyEndGame.h"
#include "game/progress/PrefInfo.h"
#include "tests/game/objects/PieceFixture.h"

using namespace quill;

namespace {

constexpr const char* UnlockClip = "audio/recipes/cage_unlock.json";
constexpr const char* CageClip = "audio/recipes/cage_open.json";
constexpr const char* CheerClip = "audio/recipes/princess_joy.json";

// Leaves out all other effects and keeps the order of play, so a single comparison checks which
// cage sounds were heard, how often and in what sequence.
std::vector<std::string> CageSounds(const test::PieceLevel& level) {
  std::vector<std::string> heard;
  for (auto& e : level.game.sound->effects)
    if (e.clip == UnlockClip || e.clip == CageClip || e.clip == CheerClip) heard.push_back(e.clip);
  return heard;
}

TEST(Cage, TheHeroReachingItUnlocksFoldsTheDoorAwayAndTheCaptiveCheersOnce) {
  test::PieceLevel level;
  Cage* cage = level.Piece<Cage>("prefabs/cage.json", {0.6f, 0});
  Hero* hero = level.StillHero({-0.2f, 0});
  ASSERT_TRUE(cage && hero);
  qm::Transform* door = cage->doorTransform.get();
  ASSERT_TRUE(door);
  // The hero walks into the bars.
  level.Run(0.1f);
  // In 0.3 seconds at this speed the hero covers at most 0.6 units. The cage's origin is 0.8 away,
  // so the two must meet at the bars.
  hero->GetRB()->SetVelocity({2, 0});
  level.Run(0.3f);
  EXPECT_TRUE(cage->isOpened);
  EXPECT_EQ(CageSounds(level), std::vector<std::string>{UnlockClip}) << "the lock first, the door a second later";
  EXPECT_FLOAT_EQ(door->localScale.x, 1);

  level.Run(1.2f);
  // The door folds by narrowing to nothing in x, while its height stays as it was.
  EXPECT_FLOAT_EQ(door->localScale.x, 0);
  EXPECT_FLOAT_EQ(door->localScale.y, 1);
  EXPECT_EQ(CageSounds(level), (std::vector<std::string>{UnlockClip, CageClip, CheerClip}));
  EXPECT_EQ(cage->anim->AnimationName(), "win");
  // The win animation plays once and then gives way to its loop, which these two seconds leave
  // time for.
  level.Run(2);
  EXPECT_EQ(cage->anim->AnimationName(), "win_loop");

  cage->Rescue();
  level.Run(2);
  EXPECT_EQ(CageSounds(level).size(), 3u) << "an open cage opens no further";
}

TEST(Cage, NothingThatKillsAPrincessHurtsTheBars) {
  test::PieceLevel level;
  Cage* cage = level.Piece<Cage>("prefabs/cage.json", {0, 0});
  level.Run(0.1f);
  cage->Burn();
  cage->Die("die(red)");
  level.Drop({0, 1.5f}, true);
  level.Run(1);
  EXPECT_FALSE(cage->isDead);
  EXPECT_EQ(level.map->loseCount, 0);
  // Shows that the cage was not simply dead to everything: after all that it can still be opened.
  cage->Rescue();
  level.Run(2);
  EXPECT_TRUE(cage->isOpened);
}

// A funnel trigger of 1 x 0.6 whose centre sits just over the floor, as inside a cage: a pebble of
// x scale 0.15 and a ball of scale 1 drop into it from above, off its centre.
TEST(CageHandler, DrawsSmallBodiesBehindTheBarsToItsCentreAndLetsLargeOnesBe) {
  test::PieceLevel level;
  qm::GameObject* funnel = test::Box("Funnel", {0, 0.1f}, {1, 0.6f}, true);
  funnel->AddComponent<CageHandler>();
  // Both bodies get the same collider and sorting order, so scale is the only thing that can make
  // the funnel treat them differently.
  auto body = [&](const char* name, float scale, float x) {
    qm::GameObject* go = qm::GameObject::Create(name);
    go->transform->localPosition = {x, 1.6f};
    go->transform->localScale = {scale, scale, 1};
    go->AddComponent<qm::Rigidbody2D>();
    go->AddComponent<qm::CircleCollider2D>()->radius = 0.4f;
    go->AddComponent<qm::SpriteRenderer>()->sortingOrder = 26;
    return go;
  };
  qm::GameObject* pebble = body("Pebble", 0.15f, 0.3f);
  qm::GameObject* ball = body("Ball", 1, -0.3f);
  level.Run(2);
  EXPECT_NEAR(pebble->transform->position().x, 0, 0.03f);
  // The radius shrinks with the scale, 0.4 * 0.15 = 0.06, so this is the pebble lying on the
  // floor. The floor stops it just below the funnel's centre at 0.1.
  EXPECT_NEAR(pebble->transform->position().y, 0.06f, 0.03f);
  EXPECT_EQ(pebble->GetComponent<qm::SpriteRenderer>()->sortingOrder, -1);
  EXPECT_EQ(ball->GetComponent<qm::SpriteRenderer>()->sortingOrder, 26);
  EXPECT_NEAR(ball->transform->position().x, -0.3f, 0.05f) << "a large body is left where it lands";
}

// The win screen's row of three key icons.
struct KeyRow {
  explicit KeyRow(int held) {
    PrefInfo::SetKey(held);
    qm::GameObject* row = qm::GameObject::Create("Keys");
    // The row is inactive while it is filled, so the component wakes with all three icons in its
    // list and the number of held keys already stored.
    row->SetActive(false);
    keys = row->AddComponent<KeyEndGame>();
    for (int i = 0; i < 3; ++i) {
      qm::GameObject* icon = qm::GameObject::Create("Key", row);
      icon->AddComponent<qm::Image>();
      keys->keys.push_back(icon->transform);
    }
    row->SetActive(true);
  }
  float Scale(int i) const { return keys->keys[static_cast<size_t>(i)]->localScale.x; }
  float Alpha(int i) const { return keys->keys[static_cast<size_t>(i)]->gameObject->GetComponent<qm::Image>()->color.a; }
  KeyEndGame* keys = nullptr;
};

TEST(KeyEndGame, WithNoKeysNoIconShows) {
  test::PieceLevel level;
  KeyRow row(0);
  level.Run(2);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(row.Scale(i), 0) << i;
}

TEST(KeyEndGame, WithTwoKeysTheFirstTwoIconsPopInOneAfterTheOther) {
  test::PieceLevel level;
  KeyRow row(2);
  level.Run(0.1f);
  // The first lands from twice its size and fades in; the second waits its turn.
  EXPECT_GT(row.Scale(0), 1);
  EXPECT_GT(row.Alpha(0), 0);
  EXPECT_LT(row.Alpha(0), 1);
  EXPECT_EQ(row.Scale(1), 0);
  // Half a second at twice the frame time brings it in.
  level.Run(0.45f);
  // After 0.55 seconds in all, the first icon has settled at full size, while the second has only
  // begun and is still larger than that.
  EXPECT_EQ(row.Scale(0), 1);
  EXPECT_EQ(row.Alpha(0), 1);
  EXPECT_GT(row.Scale(1), 1);
  level.Run(1);
  EXPECT_EQ(row.Scale(1), 1);
  EXPECT_EQ(row.Alpha(1), 1);
  EXPECT_EQ(row.Scale(2), 0) << "a third key is not held";

  // Shown again, the row starts over from nothing.
  row.keys->gameObject->SetActive(false);
  row.keys->gameObject->SetActive(true);
  // No frame is run after the row is switched back on, so the icons have to be hidden during the
  // activation itself and not by the first step of the animation.
  EXPECT_EQ(row.Scale(1), 0);
}

}  // namespace
