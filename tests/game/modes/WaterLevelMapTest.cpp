/*
 * Plays water rounds inside a small mission and checks how a round surveys its pieces, how it is
 * won or lost, and how it passes the result on to the mission. A test first adds pieces to the
 * template, then calls Start, which stores the round number and sets the mission up. From then on
 * the running pieces are reached through dynamicContent, since the template's own pieces are not
 * the ones in play. Wins and losses land after a delay, so several tests stop the clock just
 * before it and again just after.
 */
#include <gtest/gtest.h>

#include "../GameTestSupport.h"
#include "LiquidFixture.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/reflect/Reflect.h"
#include "game/actors/Hero.h"
#include "game/flow/NormalLevelMap.h"
#include "game/fx/SoundPrefab.h"
#include "game/modes/Gold.h"
#include "game/modes/HandTut.h"
#include "game/modes/WaterLevelMap.h"
#include "game/progress/PrefInfo.h"

using namespace quill;

namespace {

// A hint piece the test passes by hand.
class Marker : public qm::Component, public IHintCheckPoint {
 public:
  bool IsPassed() override { return isPassed; }
  qm::Vec3 GetPos() override { return transform->position(); }
  bool isPassed = false;
};
QM_TYPE(Marker)

// A mission of two water rounds whose first round holds the pieces the test adds to `pieces`
// (in the template: the mission copies it when it sets up).
struct Mission {
  explicit Mission(int rounds = 2) : game(Options(rounds)) {
    // The camera rig's second camera is the one that draws the liquid.
    secondCamera = qm::GameObject::Create("Liquid Camera", game.shake->gameObject);
    game.shake->cams = {qm::GameObject::Create("Main Camera", game.shake->gameObject), secondCamera};
    auto* mission = qm::GameObject::Create("Mission 1", game.levelManager->gameObject);
    auto* layout = qm::GameObject::Create("Layout", mission);
    for (int r = 0; r < rounds; ++r) {
      auto* round = qm::GameObject::Create("Round " + std::to_string(r + 1), layout);
      round->AddComponent<WaterLevelMap>();
      auto* roundLayout = qm::GameObject::Create("Layout", round);
      qm::GameObject* p = qm::GameObject::Create("Pieces", roundLayout);
      // Only the first round's holder is kept, so Piece cannot fill a later round: Start(1) plays
      // an empty one.
      if (r == 0) pieces = p;
    }
    normal = mission->AddComponent<NormalLevelMap>();
    game.levelManager->selectedLevelMap = normal;
    game.gameController->currentLevel = 1;
    normal->Init();
  }
  // Static because it is called from the constructor's initializer list, before any member has
  // been built.
  static test::GameScene::Options Options(int rounds) {
    test::GameScene::Options o;
    o.missionRounds = {rounds};
    o.levelCounts = {1, 0, 0, 0, 0, 0};
    return o;
  }
  qm::GameObject* Piece(const std::string& name, const std::string& tag = "Untagged") {
    auto* go = qm::GameObject::Create(name, pieces);
    go->tag = tag;
    return go;
  }
  // The round number has to be stored before SetUp, which builds the round it names. The result is
  // null if the current map is not a WaterLevelMap, so a test that could meet another kind must
  // check it.
  WaterLevelMap* Start(int round = 0) {
    PrefInfo::SetRound(1, 0, round);
    normal->SetUp(1);
    return dynamic_cast<WaterLevelMap*>(normal->currentMap.get());
  }
  test::GameScene game;
  qm::GameObject* pieces = nullptr;
  qm::GameObject* secondCamera = nullptr;
  NormalLevelMap* normal = nullptr;
};

// goblinCount covers four tags, not just Goblin: the first case has one piece of each and expects
// 4. A chest is known by its tag, while the gold spawner is untagged and must be known by its
// name. Treasure does not rule out monsters, as the second case has both flags set.
TEST(WaterLevelMap, SurveysWhatTheRoundHolds) {
  struct Case {
    std::vector<std::pair<const char*, const char*>> pieces;  // name, tag
    int goblins;
    bool isMonster, isTreasure, isPrincess;
  };
  const Case cases[] = {
      {{{"Goblin", "Goblin"}, {"Plant", "Plant"}, {"Spider", "Spider"}, {"Niffle", "Niffle"}}, 4, true, false, false},
      {{{"Chest", "Chest"}, {"Goblin", "Goblin"}}, 1, true, true, false},
      {{{"GoldSpawner 1", "Untagged"}}, 0, false, true, false},
      {{{"Princess", "Princess"}}, 0, false, false, true},
  };
  for (const Case& c : cases) {
    Mission m;
    for (auto& [name, tag] : c.pieces) m.Piece(name, tag);
    // Added to every case but part of no expected count. If inactive pieces were surveyed, the
    // first case would give 5 instead of 4 and the last 1 instead of 0.
    m.Piece("Sleeping goblin", "Goblin")->SetActive(false);
    WaterLevelMap* map = m.Start();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->goblinCount, c.goblins);
    EXPECT_EQ(map->isMonster, c.isMonster);
    EXPECT_EQ(map->isTreasure, c.isTreasure);
    EXPECT_EQ(map->isPrincess, c.isPrincess);
    EXPECT_FALSE(map->haveWater);
    EXPECT_FALSE(m.secondCamera->activeSelf()) << "no liquid, no second camera";
  }
}

// Ids count up from 0 separately for water and for magma, and inactive bodies take no number. So
// Water A and Magma A both get 0, and Water C gets 1 rather than 2 because Water B is switched
// off.
TEST(WaterLevelMap, NumbersTheActiveBodiesOfEachKindAndTurnsTheSecondCameraOn) {
  Mission m;
  auto* pools = qm::GameObject::Create("Pools");
  test::MakePool<WaterSpawner>(pools, "Water pool", 2, LiquidDrop::Tag, 0);
  test::MakePool<MagmaSpawner>(pools, "Lava pool", 1, LiquidDrop::Tag, 0);
  for (const char* name : {"Water A", "Magma A", "Water B", "Water C"}) {
    auto* go = m.Piece(name);
    go->AddComponent<LiquidSpawner>()->DropCount = 3;
    if (std::string(name) == "Water B") go->SetActive(false);
  }
  WaterLevelMap* map = m.Start();
  // The ids are given to the bodies in the round's copy, so they are looked up there and not
  // through the pointers that Piece returned.
  auto* pieces = map->dynamicContent.get();
  ASSERT_NE(pieces, nullptr);
  EXPECT_EQ(pieces->FindChild("Water A")->GetComponent<LiquidSpawner>()->id, 0);
  EXPECT_EQ(pieces->FindChild("Magma A")->GetComponent<LiquidSpawner>()->id, 0);
  EXPECT_EQ(pieces->FindChild("Water C")->GetComponent<LiquidSpawner>()->id, 1);
  EXPECT_TRUE(map->haveWater);
  EXPECT_TRUE(m.secondCamera->activeSelf());
  auto* a = pieces->FindChild("Water A")->GetComponent<LiquidSpawner>();
  auto* c = pieces->FindChild("Water C")->GetComponent<LiquidSpawner>();
  EXPECT_NE(a->dropObjects[0], c->dropObjects[0]) << "two water bodies never share drops";
}

TEST(WaterLevelMap, KillingEveryMonsterWinsTheRoundAndTheHeroCheers) {
  Mission m;
  m.Piece("Goblin 1", "Goblin");
  m.Piece("Goblin 2", "Goblin");
  m.Piece("Spider", "Spider");
  WaterLevelMap* map = m.Start();
  int raised = 0;
  // onFinish is static and outlives this test, while the listener writes to a local variable. It
  // must be removed before the test returns, or a later round's finish would write to a variable
  // that no longer exists.
  auto listener = WaterLevelMap::onFinish.Add([&] { ++raised; });
  // Check is called by hand once for each kill; no creature really dies. Three monsters need three
  // calls, so the round is still open after two.
  map->Check();
  map->Check();
  EXPECT_FALSE(map->isFinished);
  map->Check();
  EXPECT_TRUE(map->isFinished);
  EXPECT_EQ(raised, 1);
  WaterLevelMap::onFinish.Remove(listener);
  // 2.9 seconds stop just short of the wait, and 0.3 more, 3.2 in all, go past it.
  m.game.engine.RunSeconds(2.9f);
  EXPECT_EQ(m.normal->currentRound, 0) << "the round waits three seconds";
  m.game.engine.RunSeconds(0.3f);
  EXPECT_EQ(m.normal->currentRound, 1);
  EXPECT_TRUE(PrefInfo::IsRoundFinished(1, 0, 0));
}

TEST(WaterLevelMap, ARoundWithAGoalIsNotWonByKilling) {
  Mission m;
  m.Piece("Chest", "Chest");
  m.Piece("Goblin", "Goblin");
  WaterLevelMap* map = m.Start();
  // There is one goblin, so three calls are more than enough to win a round of monsters only. The
  // chest is what keeps this round open.
  for (int i = 0; i < 3; ++i) map->Check();
  EXPECT_FALSE(map->isFinished);
}

TEST(WaterLevelMap, OnlyARoundBeforeTheLastPlaysTheSmallWinAndASkipCutsTheWait) {
  for (int round : {0, 1}) {
    Mission m;
    auto* catalogue = m.game.sound->gameObject->AddComponent<SoundPrefab>();
    // The catalogue holds a single small win clip, so finding that path among the effects shows
    // that the small win was played.
    catalogue->smallWinClips = {SoundPrefab::Clip("audio/small_win.wav")};
    m.game.sound->soundPrefab = catalogue;
    WaterLevelMap* map = m.Start(round);
    map->Finish();
    bool isSmallWin = false;
    for (auto& e : m.game.sound->effects) isSmallWin |= e.clip == "audio/small_win.wav";
    EXPECT_EQ(isSmallWin, round == 0) << round;
    // Set after Finish, so the wait that is already running has to notice it: two frames then do
    // what would otherwise take three seconds.
    m.game.gameController->isInstantWin = true;
    m.game.engine.RunFrames(2);
    if (round == 0)
      EXPECT_EQ(m.normal->currentRound, 1);
    else
      EXPECT_TRUE(m.game.gameController->isLevelDone) << "the last round wins the mission";
  }
}

TEST(WaterLevelMap, LosingSpendsALifeAndEndsTheGameAfterASecondUnlessASkipCameFirst) {
  for (bool isSkip : {false, true}) {
    Mission m;
    WaterLevelMap* map = m.Start();
    const int hearts = m.game.hearts->GetHeart();
    map->Lose();
    // Only the first call may count. A second loss must not take another heart, and a Finish after
    // the loss must not turn it into a win.
    map->Lose();
    map->Finish();
    EXPECT_EQ(m.game.hearts->GetHeart(), hearts - 1);
    // The skip does not shorten this wait: in both cases nothing has ended at 0.9 seconds and the
    // game is over at 1.1. It only changes the result from Fail to Win, and the flag is used up by
    // then.
    m.game.gameController->isInstantWin = isSkip;
    m.game.engine.RunSeconds(0.9f);
    EXPECT_FALSE(m.game.gameController->isLevelDone);
    m.game.engine.RunSeconds(0.2f);
    EXPECT_TRUE(m.game.gameController->isLevelDone);
    EXPECT_EQ(m.game.ui->lastResult, isSkip ? GameUI::Result::Win : GameUI::Result::Fail);
    EXPECT_FALSE(m.game.gameController->isInstantWin);
  }
}

TEST(WaterLevelMap, TheHintHandPointsAtTheFirstPieceNotYetPassedAndStopsAtADottedOne) {
  Mission m;
  auto* handObj = qm::GameObject::Create("Hand");
  auto* hand = handObj->AddComponent<HandTut>();
  for (const char* name : {"Pin 1", "Pin 2", "Pin.done", "Pin 3"}) {
    auto* go = m.Piece(name);
    // The last character of the name becomes the x position, so the hand's x tells which piece it
    // points at: Pin 1 is at 1 and Pin 2 at 2. Pin.done ends in a letter and lands at 'e' - '0' =
    // 53, where the hand is never expected.
    go->transform->SetPosition({static_cast<float>(std::string(name).back() - '0'), 1});
    go->AddComponent<Marker>();
  }
  WaterLevelMap* map = m.Start();
  m.game.engine.RunFrames(1);
  // All four are listed, the dotted one too, so it is the walk that stops there and not the list
  // that ends early.
  ASSERT_EQ(map->checkPoints.size(), 4u);
  auto marker = [&](int i) { return static_cast<Marker*>(map->checkPoints[static_cast<size_t>(i)].get()); };
  map->ShowHint();
  EXPECT_TRUE(handObj->activeSelf());
  EXPECT_FLOAT_EQ(hand->transform->localPosition.x, 1);
  marker(0)->isPassed = true;
  m.game.engine.RunFrames(2);
  EXPECT_FLOAT_EQ(hand->transform->localPosition.x, 2) << "on to the next once passed";
  marker(1)->isPassed = true;
  m.game.engine.RunFrames(2);
  EXPECT_FALSE(handObj->activeSelf()) << "the dotted piece ends the walk: Pin 3 is not hinted";
}

TEST(WaterLevelMap, TheTutorialHintShowsAtSetUpAndGoesOnTheFirstDrag) {
  Mission m;
  auto* tut = m.Piece("Tutorial");
  tut->SetActive(false);
  WaterLevelMap* map = m.Start();
  // The copy exists only after Start, so tutObj can be set no earlier. SetUp is then called a
  // second time by hand to show it.
  map->tutObj = map->dynamicContent->FindChild("Tutorial");
  map->SetUp(1);
  EXPECT_TRUE(map->tutObj->activeSelf());
  m.normal->OnDrag(nullptr);
  EXPECT_FALSE(map->tutObj->activeSelf());
}

// Lava poured over coins on the floor: every coin it touches burns, and the fourth loses.
TEST(WaterLevelMap, LavaBurnsCoinsAndTheFourthBurntCoinLoses) {
  for (int coins : {3, 4}) {
    Mission m;
    auto* pools = qm::GameObject::Create("Pools");
    test::MakePool<WaterSpawner>(pools, "Water pool", 1, LiquidDrop::Tag, 0);
    test::MakePool<MagmaSpawner>(pools, "Lava pool", 1, LiquidDrop::Tag, 0);
    // The count is static and carries over from one Mission to the next. Without the reset, the
    // second case would start from the first case's three coins.
    LiquidDrop::COIN_COUNT = 0;
    auto* floor = m.Piece("Floor", "Ground");
    floor->transform->SetPosition({0, -2});
    floor->AddComponent<qm::BoxCollider2D>()->size = {8, 0.5f};
    for (int i = 0; i < coins; ++i) {
      auto* coin = m.Piece("Coin", "Coin");
      // The coins stand at x = -0.9, -0.3, 0.3 and 0.9, under a lava body 2.4 wide. The floor's
      // top is at -2 + 0.25 = -1.75, so a coin of radius 0.15 centred at -1.6 just rests on it.
      coin->transform->SetPosition({-0.9f + 0.6f * static_cast<float>(i), -1.6f});
      coin->AddComponent<qm::Rigidbody2D>();
      coin->AddComponent<qm::CircleCollider2D>()->radius = 0.15f;
      coin->AddComponent<Gold>();
    }
    auto* lava = m.Piece("Magma");
    lava->transform->SetPosition({0, 0});
    auto* body = lava->AddComponent<LiquidSpawner>();
    body->DropCount = 40;
    body->emitSize = {2.4f, 1};
    m.Start();
    m.game.engine.RunSeconds(2.5f);
    EXPECT_EQ(m.normal->totalDestroyedCoin, coins);
    EXPECT_EQ(LiquidDrop::COIN_COUNT, coins);
    m.game.engine.RunSeconds(1.1f);  // the loss lands a second after the fourth coin
    EXPECT_EQ(m.normal->isFinished, coins == 4) << coins << " coins";
    EXPECT_EQ(m.game.ui->lastResult, coins == 4 ? GameUI::Result::Fail : GameUI::Result::None);
  }
}

// Coins dropped one by one on the hero's head: the sixteenth wins the round, the fifteenth not.
TEST(WaterLevelMap, TheSixteenthCoinWinsTheRoundAndTheFifteenthDoesNot) {
  for (int coins : {15, 16}) {
    Mission m;
    auto* floor = m.Piece("Floor", "Ground");
    floor->transform->SetPosition({0, -2});
    floor->AddComponent<qm::BoxCollider2D>()->size = {8, 0.5f};
    auto* heroObj = m.Piece("Hero", "Hero");
    heroObj->transform->SetPosition({0, -1.4f});
    // Keeps the hero upright while coins land on its head.
    heroObj->AddComponent<qm::Rigidbody2D>()->freezeRotation = true;
    heroObj->AddComponent<qm::BoxCollider2D>()->size = {0.5f, 0.8f};
    heroObj->AddComponent<Hero>();
    WaterLevelMap* map = m.Start();
    m.game.engine.RunSeconds(1.2f);
    auto* hero = dynamic_cast<Hero*>(map->hero.get());
    ASSERT_NE(hero, nullptr);
    for (int i = 0; i < coins; ++i) {
      // The round is already running, so the coin goes straight into its live content; one added
      // to the template now would not be in play.
      auto* coin = qm::GameObject::Create("Coin", map->dynamicContent.get());
      coin->tag = "Coin";
      coin->transform->SetPosition(hero->transform->position() + qm::Vec3(0, 1.0f));
      coin->AddComponent<qm::Rigidbody2D>();
      coin->AddComponent<qm::CircleCollider2D>()->radius = 0.1f;
      coin->AddComponent<Gold>();
      // The next coin is dropped only after this one has gone inactive, so coins cannot pile up
      // and the hero's total grows by one each turn.
      ASSERT_TRUE(m.game.engine.RunUntil([&] { return !coin->activeSelf(); }, 120)) << "coin " << i + 1;
    }
    EXPECT_EQ(hero->totalCoin, coins);
    // Longer than the three-second wait after a win, so with sixteen coins the mission has already
    // moved on to its second round.
    m.game.engine.RunSeconds(3.5f);
    EXPECT_EQ(map->isFinished, coins == 16) << coins;
    EXPECT_EQ(m.normal->currentRound, coins == 16 ? 1 : 0) << coins;
  }
}

}  // namespace
