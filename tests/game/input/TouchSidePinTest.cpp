/*
 * Plays taps and drags against parts that move on fixed tracks: a bar that switches between two
 * stops, a cover that passes its tap on to the bar, and a pad dragged along a line. SideLevel
 * builds the scene and the bar, and TrackLevel reuses its camera and simulator for the pad. Both
 * builders step one frame before returning, so a test begins after the part's first update.
 */
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/input/InputSimulator.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "game/input/MoveablePad.h"
#include "game/input/TouchListener.h"
#include "game/input/TouchSidePin.h"
#include "tests/game/GameTestSupport.h"

using namespace quill;

namespace {

constexpr const char* SwitchClip = "switchpad";  // the sound heard by its name

// A level with a portrait camera and a bar that slides sideways between x = -1 and x = 1.
struct SideLevel {
  SideLevel() : sim(game.engine) {
    qm::Screen::SetSize(540, 960);
    qm::GameObject* cam = qm::GameObject::Create("Camera");
    cam->tag = "MainCamera";
    cam->transform->localPosition = {0, 0, -10};
    cam->AddComponent<qm::Camera>()->orthographicSize = 4.4444f;
    game.gameController->canDrawPin = true;
  }

  TouchSidePin* MakeBar(float startX) {
    qm::GameObject* holder = qm::GameObject::Create("Side Pin");
    qm::GameObject* body = qm::GameObject::Create("Bar", holder);
    body->transform->localPosition = {startX, 0};
    body->AddComponent<qm::Rigidbody2D>()->bodyType = qm::RigidbodyType2D::Kinematic;
    body->AddComponent<qm::BoxCollider2D>()->size = {1.6f, 0.3f};
    auto* pin = body->AddComponent<TouchSidePin>();
    pin->rb = body->GetComponent<qm::Rigidbody2D>();
    // The order matters: points[0] is x = -1 and points[1] is x = 1, and the tests read count as
    // the index of the stop the bar stands at or is heading for.
    for (float x : {-1.0f, 1.0f}) {
      qm::GameObject* stop = qm::GameObject::Create("Stop", holder);
      stop->transform->localPosition = {x, 0};
      pin->points.push_back(stop->transform);
    }
    sim.Step();
    return pin;
  }
  // Aims at the body's current position, so the tap finds the bar at either stop or on the way
  // between them.
  void TapBar(TouchSidePin* pin) {
    sim.TapWorld(pin->rb->position());
    sim.Step();
  }
  void Settle(TouchSidePin* pin) {
    game.engine.RunUntil([pin] { return !pin->isMoving; }, 300);
  }
  // Clip and volume must both match; the same clip at a volume other than 0.7 is not counted.
  int Clicks() const {
    int n = 0;
    for (auto& e : game.sound->effects) n += e.clip == SwitchClip && e.volume == 0.7f;
    return n;
  }

  test::GameScene game{{}};
  qm::InputSimulator sim;
};

TEST(TouchSidePin, StartsOnTheStopItIsStrictlyNearerToAndATieGoesToTheSecond) {
  struct Case { float startX; float expectX; int expectCount; };
  // From -0.7 the stops are 0.3 and 1.7 away, from 0.4 they are 1.4 and 0.6 away, and from 0 both
  // are 1 away.
  for (Case c : {Case{-0.7f, -1, 0}, Case{0.4f, 1, 1}, Case{0.0f, 1, 1}}) {
    SCOPED_TRACE(c.startX);
    SideLevel level;
    TouchSidePin* pin = level.MakeBar(c.startX);
    EXPECT_EQ(pin->count, c.expectCount);
    EXPECT_NEAR(pin->rb->position().x, c.expectX, 1e-4f);
  }
}

TEST(TouchSidePin, TappedTwiceItReturnsToItsFirstStopAndATapWhileMovingIsIgnored) {
  SideLevel level;
  TouchSidePin* pin = level.MakeBar(-1);
  EXPECT_FALSE(pin->IsPassed());
  level.TapBar(pin);
  EXPECT_TRUE(pin->isMoving);
  // The bar counts as passed once it sets off, before it reaches the far stop.
  EXPECT_TRUE(pin->IsPassed());
  // Under way it does not turn back: 2 units at 0.4 a frame take five frames.
  level.TapBar(pin);
  // count already names the stop ahead, so 1 here means the second tap did not send the bar back
  // to 0.
  EXPECT_EQ(pin->count, 1);
  level.Settle(pin);
  EXPECT_FLOAT_EQ(pin->rb->position().x, 1);
  EXPECT_EQ(level.Clicks(), 1);

  level.TapBar(pin);
  level.Settle(pin);
  EXPECT_FLOAT_EQ(pin->rb->position().x, -1);
  EXPECT_EQ(pin->count, 0);
  EXPECT_EQ(level.Clicks(), 2);
}

TEST(TouchSidePin, ABarHeldByAnObjectStillInPlayNeitherMovesNorSounds) {
  SideLevel level;
  TouchSidePin* pin = level.MakeBar(-1);
  qm::GameObject* lock = qm::GameObject::Create("Lock");
  pin->objects.push_back(lock);
  level.TapBar(pin);
  level.sim.Step(10);
  EXPECT_FALSE(pin->isMoving);
  EXPECT_FLOAT_EQ(pin->rb->position().x, -1);
  EXPECT_EQ(level.Clicks(), 0);
  EXPECT_FALSE(pin->IsPassed());

  // Switching the object off is enough to free the bar, even though it stays in the objects list.
  lock->SetActive(false);
  level.TapBar(pin);
  level.Settle(pin);
  EXPECT_FLOAT_EQ(pin->rb->position().x, 1);
  EXPECT_EQ(level.Clicks(), 1);
}

TEST(TouchSidePin, NoTapIsTakenWhilePinsAreLocked) {
  SideLevel level;
  TouchSidePin* pin = level.MakeBar(-1);
  level.game.gameController->canDrawPin = false;
  level.TapBar(pin);
  level.sim.Step(10);
  EXPECT_FLOAT_EQ(pin->rb->position().x, -1);
  EXPECT_EQ(level.Clicks(), 0);
}

TEST(TouchListener, ATapOnACoverInFrontOfTheBarMovesTheBar) {
  SideLevel level;
  TouchSidePin* pin = level.MakeBar(-1);
  qm::GameObject* cover = qm::GameObject::Create("Cover", pin->gameObject);
  // With the bar at x = -1 the cover's centre is {-1, 1} in the world. Its box reaches down to y =
  // 0.6 while the bar's ends at 0.15, so the tap cannot land on the bar's own box.
  cover->transform->localPosition = {0, 1, -1};
  cover->AddComponent<qm::BoxCollider2D>()->size = {0.8f, 0.8f};
  cover->AddComponent<TouchListener>();
  level.sim.Step();
  level.sim.TapWorld(cover->transform->position());
  level.sim.Step();
  level.Settle(pin);
  EXPECT_FLOAT_EQ(pin->rb->position().x, 1);
}

}  // namespace

namespace {

// A pad on a track from (-1, -1) to (1, 1), or on an upright one from (0.5, -1) to (0.5, 1).
struct TrackLevel : SideLevel {
  MoveablePad* MakePad(qm::Vec2 from, qm::Vec2 to) {
    qm::GameObject* holder = qm::GameObject::Create("Track");
    qm::GameObject* body = qm::GameObject::Create("Pad", holder);
    body->transform->localPosition = (from + to) / 2;
    body->AddComponent<qm::Rigidbody2D>()->bodyType = qm::RigidbodyType2D::Kinematic;
    body->AddComponent<qm::BoxCollider2D>()->size = {0.6f, 0.3f};
    auto* pad = body->AddComponent<MoveablePad>();
    pad->rb = body->GetComponent<qm::Rigidbody2D>();
    qm::GameObject* a = qm::GameObject::Create("A", holder);
    a->transform->localPosition = from;
    qm::GameObject* b = qm::GameObject::Create("B", holder);
    b->transform->localPosition = to;
    pad->pointA = a->transform;
    pad->pointB = b->transform;
    sim.Step();
    return pad;
  }
  // Presses on the pad, aims halfway between pad and target for ten frames, then holds the finger
  // at the target for thirty so the pad can catch up before the release. From {0, 0} towards {2.5,
  // 0.4} the first finger position is {1.25, 0.2}.
  void Drag(MoveablePad* pad, qm::Vec2 to) {
    sim.PressWorld(pad->rb->position());
    sim.Step();
    for (int i = 1; i <= 10; ++i) {
      sim.MoveWorld(qm::Vec2::Lerp(pad->rb->position(), to, 0.5f));
      sim.Step();
    }
    for (int i = 0; i < 30; ++i) {
      sim.MoveWorld(to);
      sim.Step();
    }
    sim.Release();
    sim.Step();
  }
};

TEST(MoveablePad, ADraggedPadStaysOnItsTrackAndStopsAtItsEnds) {
  struct Case { qm::Vec2 from, to, fingerAt, expect; };
  // The shallow track has a slope of 0.5, so x = 0.4 gives y = 0.2 although the finger is at y =
  // 3. The upright track has no width to follow, so there the finger's y of 0.3 decides.
  const Case cases[] = {
      {{-1, -1}, {1, 1}, {2.5f, 0.4f}, {1, 1}},          // far past the upper end: held at the end
      {{-1, -1}, {1, 1}, {-3, 0.5f}, {-1, -1}},          // far left: the lower end (the x leads)
      {{-1, -0.5f}, {1, 0.5f}, {0.4f, 3}, {0.4f, 0.2f}}, // a shallow track follows the finger's x
      {{0.5f, -1}, {0.5f, 1}, {-2, 0.3f}, {0.5f, 0.3f}}, // upright: never leaves x = 0.5
  };
  for (const Case& c : cases) {
    TrackLevel level;
    MoveablePad* pad = level.MakePad(c.from, c.to);
    level.Drag(pad, c.fingerAt);
    EXPECT_NEAR(pad->rb->position().x, c.expect.x, 0.02f) << c.fingerAt.x << "," << c.fingerAt.y;
    EXPECT_NEAR(pad->rb->position().y, c.expect.y, 0.02f) << c.fingerAt.x << "," << c.fingerAt.y;
    EXPECT_FALSE(pad->isPressing);
  }
}

}  // namespace
