/*
 * Checks how TouchZone turns pointer events into static flags that can be polled. GetTouch reports
 * the held state for as long as the finger is down, while GetTouchDown and GetTouchUp use up their
 * flag when read, so a second call returns false until the next press or release.
 */
#include <gtest/gtest.h>

#include "engine/input/InputSimulator.h"
#include "engine/render/Screen.h"
#include "game/input/TouchZone.h"
#include "tests/game/GameTestSupport.h"

using namespace quill;

namespace {

struct ZoneLevel {
  ZoneLevel() : sim(game.engine) {
    qm::Screen::SetSize(540, 960);
    // The flags are static and outlive a level, so they are cleared here to keep one test from
    // leaking into the next.
    TouchZone::isPointerDown = TouchZone::isPointerUp = TouchZone::isPointerHold = false;
    zone = qm::GameObject::Create("Touch Zone")->AddComponent<TouchZone>();
  }
  test::GameScene game{{}};
  qm::InputSimulator sim;
  TouchZone* zone = nullptr;
};

TEST(TouchZone, APressIsSeenOnceAndHeldUntilRelease) {
  ZoneLevel level;
  level.sim.Press({270, 480});
  level.sim.Step();
  EXPECT_TRUE(TouchZone::GetTouch());
  EXPECT_TRUE(TouchZone::GetTouchDown());
  EXPECT_FALSE(TouchZone::GetTouchDown());
  level.sim.Move({280, 500});
  level.sim.Step(3);
  EXPECT_TRUE(TouchZone::GetTouch());
  EXPECT_FALSE(TouchZone::GetTouchDown());
  EXPECT_FALSE(TouchZone::GetTouchUp());
  level.sim.Release();
  level.sim.Step();
  EXPECT_FALSE(TouchZone::GetTouch());
  EXPECT_TRUE(TouchZone::GetTouchUp());
  EXPECT_FALSE(TouchZone::GetTouchUp());
  level.sim.Press({100, 100});
  level.sim.Step();
  EXPECT_TRUE(TouchZone::GetTouchDown());
}

TEST(TouchZone, SwitchedOffMidPressLetsTheFingerGo) {
  ZoneLevel level;
  level.sim.Press({270, 480});
  level.sim.Step();
  level.zone->gameObject->SetActive(false);
  EXPECT_FALSE(TouchZone::GetTouch());
  EXPECT_TRUE(TouchZone::GetTouchUp());
}

}  // namespace
