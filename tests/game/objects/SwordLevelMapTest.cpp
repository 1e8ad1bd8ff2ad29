/*
 * Plays sword level 1 to a win, a loss and a retry, and checks the stored stats, the lives and the
 * moment the level counts as done. Each test builds its own SwordLevel, calls Finish, Lose or
 * SetUp on the map or Die on the hero, then lets time pass with Run, since verdicts take effect
 * only after a wait. A death during that wait turns a pending win into a loss, while a win after a
 * loss changes nothing.
 */
#include <gtest/gtest.h>

#include "game/modes/SwordLevelMap.h"
#include "game/progress/PrefInfo.h"
#include "tests/game/objects/PieceFixture.h"

using namespace quill;

namespace {

// Sword level 1 of a game controller in the sword mode: a map whose layout holds a hero on the
// floor, set up as the level manager sets a level up.
struct SwordLevel : test::PieceLevel {
  SwordLevel() : test::PieceLevel(4, 1) {
    Run(2.0f);  // the controller's start-up has brought the home screen up and gone quiet
    qm::GameObject* root = qm::GameObject::Create("Level 1");
    // The root stays inactive until the layout and the map component are in place, so the map
    // first becomes active with its pieces already below it.
    root->SetActive(false);
    qm::GameObject* layout = qm::GameObject::Create("Layout", root);
    qm::GameObject* pieces = qm::GameObject::Create("Pieces", layout);
    qm::GameObject* h = test::Place("prefabs/hero.json", {0, 0});
    h->transform->SetParent(pieces->transform, false);
    map = root->AddComponent<SwordLevelMap>();
    root->SetActive(true);
    game.levelManager->selectedLevelMap = map;
    map->Init();
    map->SetUp(1);
    map->Show();
    Run(0.1f);
    // Taken from the map and not from h above: h belongs to the layout, while the map plays a copy
    // of it.
    hero = dynamic_cast<Hero*>(map->hero.get());
  }
  SwordLevelMap* map = nullptr;
  Hero* hero = nullptr;
};

TEST(SwordLevelMap, AWonLevelIsFinishedAfterItsDelayUnlessTheHeroDiesMeanwhile) {
  struct Case {
    const char* what;
    bool heroDies;
    bool isSkipped;
    const char* record;
  };
  for (const Case& c : {Case{"won", false, false, "31"}, Case{"hero dies in the wait", true, false, "01"},
                        Case{"skip bought, hero dies", true, true, "31"}}) {
    SCOPED_TRACE(c.what);
    SwordLevel level;
    ASSERT_TRUE(level.hero) << "the map finds the hero of its live layout";
    EXPECT_TRUE(level.hero->transform->IsChildOf(level.map->content->transform));
    level.map->Finish();
    level.map->Finish();
    level.Run(1.0f);
    EXPECT_FALSE(level.game.gameController->isLevelDone) << "the win takes its time";
    // Set before the hero dies, the flag keeps the pending win at "31"; the last check shows it
    // cleared once the level is done.
    if (c.isSkipped) level.game.gameController->isInstantWin = true;
    if (c.heroDies) level.hero->Die("gethit");
    level.Run(1.5f);
    EXPECT_TRUE(level.game.gameController->isLevelDone);
    EXPECT_EQ(PrefInfo::GetLevelStats(1, 4), c.record);
    EXPECT_FALSE(level.game.gameController->isInstantWin);
  }
}

TEST(SwordLevelMap, ALossSpendsALifeAndEndsTheGameASecondLater) {
  SwordLevel level;
  const int lives = level.game.hearts->GetHeart();
  level.hero->Die("gethit");
  level.map->Lose();
  EXPECT_EQ(level.game.hearts->GetHeart(), lives - 1) << "one life for one loss";
  level.Run(0.8f);
  EXPECT_FALSE(level.game.gameController->isLevelDone);
  level.Run(0.4f);
  EXPECT_TRUE(level.game.gameController->isLevelDone);
  EXPECT_EQ(PrefInfo::GetLevelStats(1, 4), "01");
  level.map->Finish();
  // 2.5 s is as long as the won level above was given to finish, so a win accepted here would show
  // in the record.
  level.Run(2.5f);
  EXPECT_EQ(PrefInfo::GetLevelStats(1, 4), "01") << "the first verdict holds";
}

TEST(SwordLevelMap, EveryTryPlaysAFreshCopyOfTheLayout) {
  SwordLevel level;
  qm::GameObject* first = level.map->content.get();
  level.hero->Die("gethit");
  level.map->SetUp(1);
  level.Run(0.1f);
  EXPECT_NE(level.map->content.get(), first);
  EXPECT_EQ(level.map->content->name, "map1");
  auto* hero = dynamic_cast<Hero*>(level.map->hero.get());
  ASSERT_TRUE(hero);
  EXPECT_FALSE(hero->isDead);
  EXPECT_FALSE(level.map->isFinished);
}

}  // namespace
