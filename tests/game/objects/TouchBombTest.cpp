/*
 * Checks the touch bomb's countdown text and its two ends: left alone it is defused, touched it
 * explodes and costs the level. BombRoom places one shipped bomb and keeps its timer label; the
 * tests let time run out or call OnPointerDown as a finger would.
 */
#include <gtest/gtest.h>

#include "engine/input/PointerEventData.h"
#include "engine/ui/Text.h"
#include "game/objects/TouchBombHandler.h"
#include "tests/game/objects/PieceFixture.h"

using namespace quill;

namespace {

TEST(TouchBomb, TheCountdownAlwaysShowsTwoDecimals) {
  struct Case {
    float seconds;
    const char* shown;
  };
  // Digits are cut off, not rounded: 4.999 gives 4.99. Still, 2.3f, which as a float lies just
  // below 2.3, has to read 2.30.
  for (const Case& c : {Case{4, "4.00s"}, Case{4.9f, "4.90s"}, Case{4.25f, "4.25s"}, Case{4.999f, "4.99s"},
                        Case{0.07f, "0.07s"}, Case{2.3f, "2.30s"}}) {
    SCOPED_TRACE(c.seconds);
    EXPECT_EQ(TouchBombHandler::Format(c.seconds), c.shown);
  }
}

struct BombRoom : test::PieceLevel {
  BombRoom() {
    bomb = Piece<TouchBombHandler>("prefabs/touch_bomb.json", {0, 0});
    text = bomb->timerText.get();
  }
  TouchBombHandler* bomb = nullptr;
  qm::Text* text = nullptr;
};

TEST(TouchBomb, LeftAloneForFiveSecondsItIsDefusedAndCountsTowardsTheWin) {
  BombRoom room;
  ASSERT_TRUE(room.text);
  room.game.engine.Frame(1.0f / 60);
  EXPECT_EQ(room.text->text, "4.98s") << "counting down from just under five seconds";
  // With the first frame this makes about 4.82 s, still short of five; the next 0.3 s pass the
  // mark.
  room.Run(4.8f);
  EXPECT_TRUE(room.bomb->isActive);
  EXPECT_EQ(room.text->text.back(), 's');
  room.Run(0.3f);
  EXPECT_FALSE(room.bomb->isActive);
  EXPECT_EQ(room.text->text, "BOMB DEFUSED!");
  EXPECT_EQ(room.map->loseCount, 0);
  room.Run(1.0f);
  EXPECT_EQ(room.text->text, "BOMB DEFUSED!");
}

TEST(TouchBomb, AFingerOnItBlowsItUpAndLosesTheLevel) {
  BombRoom room;
  room.Run(2.7f);
  room.bomb->OnPointerDown({});
  EXPECT_FALSE(room.bomb->isActive);
  EXPECT_EQ(room.text->text, "");
  EXPECT_EQ(room.map->loseCount, 1);
  EXPECT_EQ(room.Plays("audio/recipes/bomb_explode.json") + room.Plays("audio/recipes/bomb_explode_2.json"), 1);
  // 2.7 s and 3 s together pass the five seconds at which an untouched bomb is defused.
  room.Run(3.0f);
  EXPECT_EQ(room.text->text, "") << "a blown-up bomb is not defused later";
  room.bomb->OnPointerDown({});
  EXPECT_EQ(room.map->loseCount, 1);
}

}  // namespace
