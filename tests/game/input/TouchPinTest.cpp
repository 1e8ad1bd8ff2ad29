/*
 * Drives TouchPin with simulated presses and swipes and checks whether the pin slides out, jams or
 * stays put. PinLevel builds the scene and MakePin wires a pin by hand; a typical test steps one
 * frame, swipes, then lets Settle run the engine until the slide ends. Results are read from the
 * pin's own flags, the drags recorded by the map and the recorded sound effects. PinLevel turns
 * canDrawPin on, so a test that wants pins locked has to clear it afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Transform.h"
#include "engine/input/InputSimulator.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "game/input/Pin.h"
#include "game/input/TouchPin.h"
#include "tests/game/GameTestSupport.h"
#include "tests/game/RecordingMap.h"

using namespace quill;

namespace {

// A level with a 5-unit-wide portrait camera and a map that hears the pins.
struct PinLevel {
  PinLevel() : sim(game.engine) {
    qm::Screen::SetSize(540, 960);
    qm::GameObject* cam = qm::GameObject::Create("Camera");
    cam->tag = "MainCamera";
    cam->transform->localPosition = {0, 0, -10};
    // Half the view height: 2 * 4.4444 * 540 / 960 gives the 5 units of width, which makes one
    // world unit 108 pixels.
    cam->AddComponent<qm::Camera>()->orthographicSize = 4.4444f;
    map = qm::GameObject::Create("Map")->AddComponent<test::RecordingMap>();
    game.levelManager->selectedLevelMap = map;
    game.gameController->canDrawPin = true;
  }

  // A pin at `at` turned by `degrees`: a thin kinematic bar along its up axis with a jam sensor,
  // a graphic, and rest and pulled-out marks `travel` units apart along the axis.
  TouchPin* MakePin(const std::string& name, qm::Vec2 at, float degrees, float travel = 2.5f) {
    qm::GameObject* holder = qm::GameObject::Create(name);
    qm::GameObject* body = qm::GameObject::Create("Body", holder);
    body->tag = "Pin";
    body->transform->localPosition = at;
    body->transform->localRotation = degrees;
    body->AddComponent<qm::Rigidbody2D>()->bodyType = qm::RigidbodyType2D::Kinematic;
    // The solid box is added before the sensor because index 0 of GetComponents is taken as the
    // solid one, both for jam->parent below and in the swipe test.
    body->AddComponent<qm::BoxCollider2D>()->size = {0.2f, 1.6f};
    auto* sensor = body->AddComponent<qm::BoxCollider2D>();
    sensor->size = {0.24f, 1.64f};
    sensor->isTrigger = true;
    qm::GameObject* graphic = qm::GameObject::Create("Graphic", body);
    // The marks hang from the holder, not the body, so they stay put while the body slides.
    qm::GameObject* from = qm::GameObject::Create("From", holder);
    from->transform->localPosition = at;
    qm::GameObject* to = qm::GameObject::Create("To", holder);
    auto* pin = body->AddComponent<TouchPin>();
    to->transform->localPosition = qm::Vec3(at + body->transform->up() * travel);
    auto* jam = body->AddComponent<Pin>();
    jam->touchPin = pin;
    jam->parent = body->GetComponents<qm::BoxCollider2D>()[0];
    pin->box = body->GetComponent<qm::Rigidbody2D>();
    pin->from = from->transform;
    pin->to = to->transform;
    pin->pin = jam;
    pin->pinTransform = graphic->transform;
    return pin;
  }

  int Played(const std::string& clip) const {
    int n = 0;
    for (auto& e : game.sound->effects) n += e.clip == clip;
    return n;
  }
  // Steps until the pin stops moving (or `seconds` pass).
  void Settle(TouchPin* pin, float seconds = 5) {
    // A pulled pin ends up inactive, so that ends the wait too. The default limit is 5 * 60 = 300
    // frames; reaching it raises no failure here, so callers check the pin's flags afterwards.
    game.engine.RunUntil([pin] { return !pin->isMoving || !pin->gameObject->activeInHierarchy(); },
                         static_cast<int>(seconds * 60));
  }

  // Declared before sim, which is built from game.engine: members are constructed in this order
  // and destroyed in reverse, so the engine outlives the simulator.
  test::GameScene game{{}};
  qm::InputSimulator sim;
  test::RecordingMap* map = nullptr;
};

// Rotates counterclockwise: {0, 1} turned by 90 degrees becomes {-1, 0}.
qm::Vec2 Turned(qm::Vec2 v, float degrees) {
  float r = degrees * 3.14159265f / 180;
  return {v.x * std::cos(r) - v.y * std::sin(r), v.x * std::sin(r) + v.y * std::cos(r)};
}

TEST(TouchPin, ASwipeWithinFortyFiveDegreesOfTheAxisPullsAndOneBeyondIsRefused) {
  struct Case {
    float pinDegrees;   // how the pin lies
    float swipeDegrees; // the swipe's angle from the pin's up axis
    float length;
    bool pulls;
  };
  // 44 and 46 lie on either side of the limit, and the pin at 90 degrees shows that the angle is
  // measured from the pin's axis, not the screen's. Lengths 0.06 and 0.3 lie on either side of the
  // point where a tap becomes a swipe.
  const Case cases[] = {
      {0, 0, 2, true},    {0, 44, 2, true},    {0, -44, 2, true},  {0, 46, 2, false}, {0, -46, 2, false},
      {0, 180, 2, false}, {90, 44, 2, true},   {90, 46, 2, false},
      {0, 46, 0.06f, true},  // barely moved: a tap pulls whatever the direction
      {0, 180, 0.06f, true}, {0, 46, 0.3f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("pin " + std::to_string(c.pinDegrees) + "° swipe " + std::to_string(c.swipeDegrees) + "° over " +
                 std::to_string(c.length));
    PinLevel level;
    TouchPin* pin = level.MakePin("Pin", {0, -1}, c.pinDegrees);
    level.sim.Step();
    qm::Vec2 up = pin->transform->up();
    level.sim.Swipe(pin->gameObject, Turned(up, c.swipeDegrees) * c.length);
    // The map hears of the drag whether or not the pin gives way.
    ASSERT_EQ(level.map->drags.size(), 1u);
    EXPECT_EQ(level.map->drags[0], pin);
    EXPECT_EQ(pin->isMoving, c.pulls);
    EXPECT_EQ(pin->pin->canDetect, c.pulls);
    EXPECT_EQ(level.Played("dragpin"), c.pulls ? 1 : 0);
    if (c.pulls) {
      level.Settle(pin);
      EXPECT_TRUE(pin->isDone);
      EXPECT_TRUE(pin->IsPassed());
      // Out of the layout it holds nothing back, and it ends out of sight.
      EXPECT_FALSE(pin->gameObject->GetComponents<qm::BoxCollider2D>()[0]->enabled());
      level.game.engine.RunSeconds(2.5f);
      EXPECT_FALSE(pin->gameObject->activeSelf());
    } else {
      // A refusal wobbles the graphic for 20 physics steps and leaves it straight.
      float largest = 0;
      // 24 frames of 0.02 s outlast the 20 wobble steps by four, so the exact zero below is read
      // after the wobble has ended.
      for (int i = 0; i < 24; ++i) {
        level.game.engine.Frame(0.02f);
        largest = std::max(largest, std::abs(pin->pinTransform->localRotation));
      }
      EXPECT_GT(largest, 1.0f);
      EXPECT_LE(largest, 1.5f);
      EXPECT_EQ(pin->pinTransform->localRotation, 0);
      EXPECT_FALSE(pin->isDone);
    }
  }
}

TEST(TouchPin, APinThatMeetsAnotherJamsPlaysTheBlockSoundAndSlidesBackToItsRest) {
  PinLevel level;
  // The mover's sensor tip starts at -1 + 0.82 = -0.18 and the sideways pin's sensor begins at 1.6
  // - 0.12 = 1.48, so they meet after about 1.66 of the 3 units of travel.
  TouchPin* mover = level.MakePin("Mover", {0, -1}, 0, 3);
  // Across its way out, a pin lying sideways.
  TouchPin* blocker = level.MakePin("Blocker", {0, 1.6f}, 90);
  level.sim.Step();
  level.sim.Swipe(mover->gameObject, {0, 1.5f});
  ASSERT_TRUE(mover->isMoving);
  level.game.engine.RunUntil([&] { return mover->isJam; }, 120);
  ASSERT_TRUE(mover->isJam);
  EXPECT_EQ(level.Played("pinBlock"), 1);
  // isMoving stays set during the slide back, so this wait ends at the rest mark and not at the
  // jam.
  level.Settle(mover);
  EXPECT_FALSE(mover->isMoving);
  EXPECT_FALSE(mover->isJam);
  EXPECT_FALSE(mover->isDone);
  EXPECT_FALSE(mover->pin->canDetect);
  EXPECT_EQ(qm::Vec2(mover->box->position()), qm::Vec2(mover->from->position()));
  EXPECT_EQ(mover->pinTransform->localRotation, 0);
  EXPECT_FALSE(blocker->isMoving);

  // Once the way is clear it can be pulled again, and its own body never jams it.
  blocker->gameObject->SetActive(false);
  level.sim.Step();
  level.sim.Swipe(mover->gameObject, {0, 1.5f});
  level.Settle(mover);
  EXPECT_TRUE(mover->isDone);
  EXPECT_EQ(level.Played("pinBlock"), 1);
}

TEST(TouchPin, APressWhileBlockedDoesNothingAndAHeldPinThrobsUntilReleased) {
  PinLevel level;
  TouchPin* pin = level.MakePin("Pin", {0, -1}, 0);
  pin->pinTransform->localScale = {0.8f, 0.8f, 1};
  level.game.gameController->canDrawPin = false;
  level.sim.Step();
  level.sim.PressWorld({0, -1});
  level.sim.Step(10);
  EXPECT_FALSE(pin->isHolding);
  EXPECT_EQ(pin->pinTransform->localScale, (qm::Vec3{0.8f, 0.8f, 1}));
  // Two units straight along the axis would pull the pin if the press had counted.
  level.sim.MoveWorld({0, 1});
  level.sim.Release();
  level.sim.Step(2);
  EXPECT_FALSE(pin->isMoving);
  EXPECT_TRUE(level.map->drags.empty());
  EXPECT_TRUE(level.game.sound->effects.empty());

  level.game.gameController->canDrawPin = true;
  level.sim.PressWorld({0, -1});
  level.sim.Step(12);
  EXPECT_TRUE(pin->isHolding);
  EXPECT_NE(pin->pinTransform->localScale.x, 0.8f);
  EXPECT_EQ(pin->pinTransform->localScale.x, pin->pinTransform->localScale.y);
  EXPECT_LT(std::abs(pin->pinTransform->localScale.x - 0.8f), 0.026f);
  // Seen from {0, -1} this is a move of {0.8, 0.4}, about 63 degrees off the axis.
  level.sim.MoveWorld({0.8f, -0.6f});  // sideways: refused
  level.sim.Release();
  level.sim.Step();
  EXPECT_FALSE(pin->isHolding);
  EXPECT_EQ(pin->a, 0);
  EXPECT_EQ(pin->pinTransform->localScale.x, 0.8f);
  EXPECT_EQ(level.map->drags.size(), 1u);
}

TEST(TouchPin, AReleaseWhileTheSlideRunsOnlyRestoresTheGraphic) {
  PinLevel level;
  TouchPin* pin = level.MakePin("Pin", {0, -1}, 0, 4);
  level.sim.Step();
  level.sim.Swipe(pin->gameObject, {0, 1}, 2);
  ASSERT_TRUE(pin->isMoving);
  // The 4-unit travel keeps the first slide running, so this swipe lands on a moving pin and must
  // add neither a drag nor a sound.
  level.sim.Swipe(pin->gameObject, {0, 1}, 2);
  EXPECT_EQ(level.Played("dragpin"), 1);
  EXPECT_EQ(level.map->drags.size(), 1u);
  EXPECT_EQ(pin->pinTransform->localScale, pin->scaleVt);
}

}  // namespace
