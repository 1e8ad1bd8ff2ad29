#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ShippedGame.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/actors/Goblin.h"
#include "game/actors/Hero.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelManager.h"
#include "game/modes/Connector.h"
#include "game/modes/ConnectorPipe.h"
#include "game/modes/LiquidDrop.h"
#include "game/modes/PipeLevelMap.h"
#include "game/modes/TopHook.h"

using namespace quill;
using test::ShippedGame;

namespace {

using Action = Solution::Action;

// A finger that takes a hose end at `from` (where it lies once unrolled) and drags it to `to`
// over half a second, holds it there a little and lets go.
std::vector<Action> Drag(float at, qm::Vec2 from, qm::Vec2 to) {
  std::vector<Action> out;
  out.push_back({Action::Kind::Press, at, from, "", {}, 0, {}});
  for (int i = 1; i <= 10; ++i)
    out.push_back({Action::Kind::Move, at + 0.05f * static_cast<float>(i), qm::Vec2::Lerp(from, to, 0.1f * static_cast<float>(i)), "", {}, 0, {}});
  out.push_back({Action::Kind::Release, at + 1.1f, {}, "", {}, 0, {}});
  return out;
}

// One shipped pipe level played in the shipped game through the given finger moves.
class PipePlay {
 public:
  PipePlay(int level, std::vector<Action> actions, float timeLimit = 14) {
    solution.level = "Pipe/" + std::to_string(level);
    solution.round = 0;
    Solution::Replay r;
    r.name = "scenario";
    r.timeLimit = timeLimit;
    r.actions = std::move(actions);
    solution.replays.push_back(r);
    player = std::make_unique<SolutionPlayer>(game.engine, solution, solution.replays.front());
  }
  ::testing::AssertionResult Start() {
    std::vector<std::string> errors;
    if (!player->Start(errors)) return ::testing::AssertionFailure() << (errors.empty() ? "no start" : errors.front());
    while (!player->isRoundStarted() && player->Step()) {
    }
    if (!player->isRoundStarted()) return ::testing::AssertionFailure() << solution.level << " never started";
    return ::testing::AssertionSuccess();
  }
  // Plays on until `done` holds after a frame, or the time is up; false when it never held.
  bool PlayUntil(float seconds, const std::function<bool()>& done = [] { return false; }) {
    while (player->seconds() < seconds && player->Step())
      if (done()) return true;
    return done();
  }
  PipeLevelMap* Map() const {
    return dynamic_cast<PipeLevelMap*>(GameController::Instance->levelManager->selectedLevelMap.get());
  }
  qm::GameObject* Piece(const std::string& path) const { return Map()->Pieces()->FindChild(path); }
  Connector* Mouth(const std::string& pipe, const char* mouth) const {
    qm::GameObject* o = Piece(pipe + "/" + mouth + "/Intake");
    return o ? o->GetComponent<Connector>() : nullptr;
  }
  TopHook* End(const std::string& pipe) const {
    qm::GameObject* o = Piece(pipe + "/Hose/End");
    return o ? o->GetComponent<TopHook>() : nullptr;
  }
  SolutionPlayer& Player() { return *player; }
  // Frames past the verdict, where the replay stops: what the level does after its win.
  void PlayOn(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) game.engine.Frame(1.0f / 60);
  }

 private:
  ShippedGame game;
  Solution solution;
  std::unique_ptr<SolutionPlayer> player;
};

qm::Vec2 At(const Connector* c) { return c->rb->position(); }

// Where an object given out by `mouth` first shows, and how fast along the way out.
struct Exit {
  qm::GameObject* obj = nullptr;
  qm::Vec2 position{}, velocity{};
};
std::optional<Exit> WatchExit(PipePlay& play, Connector* mouth, float until, const std::function<bool(qm::GameObject*)>& which) {
  Exit seen;
  const bool isSeen = play.PlayUntil(until, [&] {
    for (auto& o : mouth->objs) {
      if (!o || !which(o.get())) continue;
      seen.obj = o.get();
      seen.position = o->transform->position();
      auto* drop = o->GetComponent<LiquidDrop>();
      auto* body = o->GetComponent<qm::Rigidbody2D>();
      if (body && !drop) seen.velocity = body->velocity();
      return true;
    }
    return false;
  });
  if (!isSeen) return std::nullopt;
  return seen;
}

bool IsCoin(qm::GameObject* o) { return o->CompareTag("Coin"); }

// Level 1: the coins' pipe (1.2 under the bin) has a hose on its lower mouth; its end lies at
// (0.9, -1.67) once unrolled. The hero's pipe takes it at its upper mouth, (-0.9, -0.83).
constexpr qm::Vec2 kLevel1End{0.9f, -1.67f};
constexpr qm::Vec2 kLevel1Target{-0.9f, -0.83f};

TEST(PipeLevels, AHoseEndDoesNotLockOntoItsOwnBaseItsOwnPipeOrAMouthWithAHose) {
  {
    SCOPED_TRACE("its own base mouth");
    PipePlay play(1, Drag(1.0f, kLevel1End, {0.9f, -0.97f}));
    ASSERT_TRUE(play.Start());
    play.PlayUntil(3.0f);
    EXPECT_FALSE(play.End("Coin Pipe")->isConnected);
    EXPECT_FALSE(play.Mouth("Coin Pipe", "Mouth B")->connectedPipe);
    EXPECT_FALSE(play.Mouth("Coin Pipe", "Mouth A")->doSuckIn) << "nothing opened";
    // The other mouth of its own pipe sits walled in under the coins: offered it directly.
    EXPECT_FALSE(play.End("Coin Pipe")->Connect(play.Mouth("Coin Pipe", "Mouth A")));
    EXPECT_FALSE(play.End("Coin Pipe")->isConnected);
  }
  {
    SCOPED_TRACE("a mouth that has a hose of its own");
    // Level 3: the coins' hose dragged onto the middle pipe's lower mouth, where that pipe's own
    // hose starts.
    PipePlay play(3, Drag(1.0f, {1.3f, -1.07f}, {0.0f, -1.47f}));
    ASSERT_TRUE(play.Start());
    play.PlayUntil(3.0f);
    EXPECT_FALSE(play.End("Coin Pipe")->isConnected);
    EXPECT_FALSE(play.Mouth("Middle Pipe", "Mouth B")->connectedPipe);
  }
}

TEST(PipeLevels, WhatFallsIntoOnePipeComesOutOfTheOtherEndOfTheChainAtSpeedTwo) {
  PipePlay play(1, Drag(1.0f, kLevel1End, kLevel1Target));
  ASSERT_TRUE(play.Start());
  ASSERT_TRUE(play.PlayUntil(3.0f, [&] { return play.End("Coin Pipe")->isConnected; })) << "the drag locks on";
  Connector* a = play.Mouth("Coin Pipe", "Mouth B");
  Connector* b = play.Mouth("Hero Pipe", "Mouth A");
  EXPECT_EQ(a->connectedPipe.get(), b);
  EXPECT_EQ(b->connectedPipe.get(), a);

  // One coin is put straight into the hero pipe's lower mouth (B'): it comes out at the coins'
  // upper mouth (A'), shot up along it.
  qm::GameObject* sent = play.Piece("Coin 18");
  sent->GetComponent<qm::Rigidbody2D>()->SetPosition(At(play.Mouth("Hero Pipe", "Mouth B")));
  Connector* aOut = play.Mouth("Coin Pipe", "Mouth A");
  const auto back = WatchExit(play, aOut, 8.0f, [&](qm::GameObject* o) { return o == sent && o->activeSelf(); });
  ASSERT_TRUE(back) << "the coin sent into B' came out at A'";
  EXPECT_LT(qm::Vec2::Distance(back->position, At(aOut)), 0.2f);
  EXPECT_NEAR(qm::Vec2::Dot(back->velocity, aOut->transform->up()), 2.0f, 0.05f);

  // The coins falling into A' come out of B', shot along B' (downwards, onto the hero).
  Connector* bOut = play.Mouth("Hero Pipe", "Mouth B");
  const auto out = WatchExit(play, bOut, 10.0f, [&](qm::GameObject* o) { return IsCoin(o) && o != sent && o->activeSelf(); });
  ASSERT_TRUE(out);
  EXPECT_LT(qm::Vec2::Distance(out->position, At(bOut)), 0.2f);
  EXPECT_NEAR(qm::Vec2::Dot(out->velocity, bOut->transform->up()), 2.0f, 0.05f);
  EXPECT_NEAR(out->velocity.y, -2.0f, 0.05f) << "B' faces down";
}

TEST(PipeLevels, ACoinThatPassedAMouthIsNotTakenInByItAgain) {
  PipePlay play(1, Drag(1.0f, kLevel1End, kLevel1Target));
  ASSERT_TRUE(play.Start());
  Connector* bOut = play.Mouth("Hero Pipe", "Mouth B");
  const auto out = WatchExit(play, bOut, 10.0f, [](qm::GameObject* o) { return IsCoin(o) && o->activeSelf(); });
  ASSERT_TRUE(out);
  // Pushed back into the mouth it came out of, it stays out.
  auto* body = out->obj->GetComponent<qm::Rigidbody2D>();
  body->SetPosition(At(bOut));
  body->SetVelocity({0, 0});
  play.PlayUntil(play.Player().seconds() + 0.1f);
  EXPECT_EQ(body->bodyType, qm::RigidbodyType2D::Dynamic) << "not taken in";
  EXPECT_LT(body->position().y, At(bOut).y - 0.02f) << "it falls on, away from the mouth";
}

TEST(PipeLevels, ThroughAPipeWithAFreeHoseThingsComeOutAtThatHosesEnd) {
  // Level 3 with only the first hose laid: the middle pipe's own hose hangs free.
  PipePlay play(3, Drag(1.0f, {1.3f, -1.07f}, {0.0f, -0.13f}));
  ASSERT_TRUE(play.Start());
  Connector* exit = play.Mouth("Middle Pipe", "Mouth B");
  const auto out = WatchExit(play, exit, 10.0f, [](qm::GameObject* o) { return IsCoin(o) && o->activeSelf(); });
  ASSERT_TRUE(out);
  TopHook* end = play.End("Middle Pipe");
  EXPECT_FALSE(end->isConnected);
  EXPECT_LT(qm::Vec2::Distance(out->position, end->rb->position()), 0.2f) << "at the free end, not the mouth";
  EXPECT_GT(qm::Vec2::Distance(out->position, At(exit)), 0.5f);
  EXPECT_NEAR(qm::Vec2::Dot(out->velocity, end->transform->up()), 2.0f, 0.05f);
}

TEST(PipeLevels, LavaThroughThePipesBurnsTheGoblinAndTheHeroCheersASecondAfterTheWin) {
  PipePlay play(2, Drag(1.0f, {0.0f, -1.67f}, {1.3f, -0.93f}));
  ASSERT_TRUE(play.Start());
  EXPECT_TRUE(play.Map()->IsMonsterLevel());
  Connector* spout = play.Mouth("Goblin Pipe", "Mouth B");
  const auto drop = WatchExit(play, spout, 6.0f, [](qm::GameObject* o) { return o->GetComponent<LiquidDrop>() != nullptr; });
  ASSERT_TRUE(drop) << "lava drops come out over the goblin";
  EXPECT_LT(qm::Vec2::Distance(drop->position, At(spout)), 0.2f);
  ASSERT_TRUE(play.PlayUntil(10.0f, [] { return GameController::Instance->isLevelDone; }));
  EXPECT_TRUE(play.Piece("Goblin")->GetComponent<Goblin>()->isDead);
  EXPECT_EQ(play.Player().verdict(), Solution::Verdict::Win);
  Hero* hero = play.Piece("Hero")->GetComponent<Hero>();
  ASSERT_TRUE(hero);
  int frames = 0;
  while (hero->CurrentAnimation() != "win" && frames < 180) {
    play.PlayOn(1.0f / 60);
    ++frames;
  }
  EXPECT_NEAR(static_cast<float>(frames) / 60, 1.0f, 0.1f) << "the cheer comes a second after the win";
}

TEST(PipeLevels, LavaRoutedOntoTheHeroLosesTheLevel) {
  PipePlay play(2, Drag(1.0f, {0.0f, -1.67f}, {-1.3f, -0.93f}));
  ASSERT_TRUE(play.Start());
  ASSERT_TRUE(play.PlayUntil(10.0f, [] { return GameController::Instance->isLevelDone; }));
  EXPECT_EQ(play.Player().verdict(), Solution::Verdict::Lose);
  EXPECT_TRUE(play.Piece("Hero")->GetComponent<Hero>()->isDead);
  EXPECT_FALSE(play.Piece("Goblin")->GetComponent<Goblin>()->isDead);
}

TEST(PipeLevels, CoinsDestroyedWhileTheWinPlaysOutTurnItIntoAGameOver) {
  PipePlay play(1, Drag(1.0f, kLevel1End, kLevel1Target));
  ASSERT_TRUE(play.Start());
  ASSERT_TRUE(play.PlayUntil(12.0f, [&] { return play.Map()->isFinished; })) << "the coins reach the hero";
  ASSERT_FALSE(GameController::Instance->isLevelDone) << "the win is still playing out";
  play.Map()->isCoinDestroyed = true;
  ASSERT_TRUE(play.PlayUntil(play.Player().seconds() + 2.0f, [] { return GameController::Instance->isLevelDone; }));
  EXPECT_EQ(play.Player().verdict(), Solution::Verdict::Lose);
}

TEST(PipeLevels, AFastDragStopsTheHoseEndAtTheFirstWall) {
  // Level 3: the middle pipe's hose end, hanging at (0, -2.17), flung down and left in a single
  // frame to beyond the wall that keeps the hero under his pipe (its right face at x = -0.14,
  // its top at y = -2.4).
  std::vector<Action> fling = {{Action::Kind::Press, 1.0f, {0.0f, -2.17f}, "", {}, 0, {}},
                               {Action::Kind::Move, 1.02f, {0.0f, -2.17f}, "", {}, 0, {}},
                               {Action::Kind::Move, 1.04f, {-0.6f, -3.6f}, "", {}, 0, {}}};
  PipePlay play(3, fling);
  ASSERT_TRUE(play.Start());
  play.PlayUntil(2.5f);
  const qm::Vec2 end = play.End("Middle Pipe")->rb->position();
  EXPECT_GT(end.x, -0.2f) << "it stays on its side of the wall";
  EXPECT_LT(end.y, -2.3f) << "it did follow the finger down to the wall";
}

}  // namespace
