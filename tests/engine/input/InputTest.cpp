/*
 * Drives the input system through a simulator and checks both the polled state in Input and the
 * pointer callbacks that objects receive. Presses, moves, releases and keys take effect in the
 * next Step, while the tap and swipe helpers run their own frames. New colliders need one Step
 * before they can be hit, so the tests step once after building their boxes. A logging component
 * keeps the callbacks in order, to be compared with the expected sequence.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/InputSimulator.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"

using namespace qm;

namespace {
// Writes down the pointer callbacks its object gets.
class PointerLog : public Component {
 public:
  // calls and data grow together, so index i in both describes the same callback.
  std::vector<std::string> calls;
  std::vector<PointerEventData> data;
  void OnPointerDown(const PointerEventData& d) override { Add("down", d); }
  void OnDrag(const PointerEventData& d) override { Add("drag", d); }
  void OnPointerUp(const PointerEventData& d) override { Add("up", d); }

 private:
  void Add(const char* what, const PointerEventData& d) {
    calls.push_back(what);
    data.push_back(d);
  }
};

// A portrait screen with a camera 5 world units wide at the origin.
class InputTest : public ::testing::Test {
 protected:
  InputTest() : sim(engine) {
    Screen::SetSize(540, 960);
    GameObject* cam = GameObject::Create("Camera");
    cam->tag = "MainCamera";
    cam->transform->localPosition = {0, 0, -10};
    // The size is half the visible height: 8.8888 units over 960 pixels is 108 pixels per unit,
    // and 540 / 108 gives the 5 units of width.
    cam->AddComponent<Camera>()->orthographicSize = 4.4444f;
  }

  // A 1 × 1 box with a collider, a sprite renderer for its sorting order, and a log.
  PointerLog* Box(const char* name, Vec3 at, int order) {
    GameObject* go = GameObject::Create(name);
    go->transform->localPosition = at;
    go->AddComponent<BoxCollider2D>();
    go->AddComponent<SpriteRenderer>()->sortingOrder = order;
    return go->AddComponent<PointerLog>();
  }

  // Members are built in the order they are declared, so engine has to stand before sim, which
  // takes a reference to it.
  Engine engine;
  InputSimulator sim;
};
}  // namespace

TEST_F(InputTest, PressGoesToTheTopmostOfOverlappingColliders) {
  // Made in both orders, so the order the physics world finds them in cannot decide it.
  for (bool highFirst : {false, true}) {
    // Each round has its own height, so the boxes left from the first round are not under the taps
    // of the second.
    float y = highFirst ? 2 : -2;
    PointerLog* low = nullptr;
    PointerLog* high = nullptr;
    if (highFirst) high = Box("High", {0.5f, y, 0}, 5);
    low = Box("Low", {0, y, 0}, 1);
    if (!highFirst) high = Box("High", {0.5f, y, 0}, 5);
    sim.Step();  // colliders reach the world
    // Low covers x from -0.5 to 0.5 and High from 0 to 1, so 0.25 lies in both and the later tap
    // at -0.4 in Low alone.
    sim.TapWorld({0.25f, y});
    EXPECT_TRUE(low->calls.empty()) << (highFirst ? "high made first" : "low made first");
    EXPECT_EQ(high->calls, (std::vector<std::string>{"down", "up"}));
    // Where only the lower box is, it gets the press.
    sim.TapWorld({-0.4f, y});
    EXPECT_EQ(low->calls, (std::vector<std::string>{"down", "up"}));
  }
}

TEST_F(InputTest, EqualOrderPicksTheNearerDepth) {
  // The camera stands at z = -10, so Far is 13 units away and Near 9.
  PointerLog* far = Box("Far", {0, 0, 3}, 2);
  PointerLog* near = Box("Near", {0, 0, -1}, 2);
  sim.Step();
  sim.TapWorld({0, 0});
  EXPECT_TRUE(far->calls.empty());
  EXPECT_EQ(near->calls.size(), 2u);
}

TEST_F(InputTest, DragEveryHeldFrameAndReleaseToThePressedObject) {
  PointerLog* box = Box("Box", {0, 0, 0}, 0);
  sim.Step();
  sim.PressWorld({0, 0});
  sim.Step();
  // Three more held frames give three drags and the move below a fourth. The frame of the press
  // gives only "down" and the frame of the release only "up", which makes index 4 the last drag.
  sim.Step(3);  // held still: drags continue
  sim.MoveWorld({2, 3});
  sim.Step();
  sim.Release();
  sim.Step();
  EXPECT_EQ(box->calls, (std::vector<std::string>{"down", "drag", "drag", "drag", "drag", "up"}));
  const PointerEventData& lastDrag = box->data[4];
  EXPECT_NEAR(lastDrag.worldPosition.x, 2, 0.01f);
  EXPECT_NEAR(lastDrag.worldPosition.y, 3, 0.01f);
  EXPECT_NEAR(lastDrag.pressWorldPosition.x, 0, 0.01f);
  EXPECT_NEAR(lastDrag.delta.x, 2 * 108, 1.0f);  // 108 pixels per world unit
  EXPECT_EQ(box->data.back().target, box->gameObject);  // released far outside it, still its release
}

TEST_F(InputTest, UiTakesThePressBeforeTheWorld) {
  PointerLog* box = Box("Box", {0, 0, 0}, 0);
  sim.Step();
  std::vector<std::string> ui;
  // Returning true claims the pointer for the UI, and its drags and release then go to the two
  // hooks below.
  Input::uiHitTest = [&](const PointerEventData& d) { return d.position.y > 480; };  // the upper half is UI
  Input::uiDrag = [&](const PointerEventData&) { ui.push_back("drag"); };
  Input::uiRelease = [&](const PointerEventData&) { ui.push_back("up"); };
  sim.Press({270, 700});
  // The first frame handles the press and the second gives the single drag.
  sim.Step(2);
  sim.Release();
  sim.Step();
  EXPECT_EQ(ui, (std::vector<std::string>{"drag", "up"}));
  // The world origin lies at pixel height 480, which the strict comparison above leaves to the
  // world.
  sim.TapWorld({0, 0});  // the lower half still reaches the world
  EXPECT_EQ(box->calls, (std::vector<std::string>{"down", "up"}));
}

TEST_F(InputTest, SwipeMovesAlongTheDirection) {
  PointerLog* box = Box("Pin", {1, -1, 0}, 0);
  sim.Step();
  sim.Swipe(box->gameObject, {0, 1.5f}, 5);
  // Has to stop the test on failure, since front() and back() need a list that is not empty.
  ASSERT_GE(box->calls.size(), 3u);
  EXPECT_EQ(box->calls.front(), "down");
  EXPECT_EQ(box->calls.back(), "up");
  const PointerEventData& up = box->data.back();
  // Comparing with the press position measures the distance covered, wherever the object stands.
  EXPECT_NEAR(up.worldPosition.y - up.pressWorldPosition.y, 1.5f, 0.02f);
  EXPECT_NEAR(up.worldPosition.x, 1, 0.02f);
}

TEST_F(InputTest, TouchesWithPhasesAndPrimaryFingerAsButton) {
  // The second argument is the finger's id. GetTouch takes a position in the list instead, so
  // finger 1 is touch 0 and finger 2 is touch 1.
  sim.Press({100, 100}, 1);
  sim.Step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));  // the first finger is the primary pointer
  sim.Press({400, 800}, 2);
  // One finger moves in the same frame in which the other goes down, and each has to get its own
  // phase.
  sim.Move({120, 100}, 1);
  sim.Step();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_NEAR(Input::GetTouch(0).deltaPosition.x, 20, 0.5f);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_NEAR(Input::mousePosition().x, 120, 0.5f);  // follows the primary finger only
  sim.Release(1);
  sim.Step();
  // A lifted finger stays in the list for the frame of its release and is gone in the next, where
  // the count drops to 1.
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  sim.Step();
  EXPECT_EQ(Input::touchCount(), 1);
  EXPECT_FALSE(Input::GetMouseButton(0));  // the second finger does not become primary
}

TEST_F(InputTest, KeysAndTheBackButton) {
  sim.KeyDown(Key::Escape);
  sim.Step();
  EXPECT_TRUE(Input::backButtonDown());
  EXPECT_TRUE(Input::GetKey(Key::Escape));
  sim.Step();
  // The down state lasts a single frame, while the held state goes on until the key is released.
  EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
  EXPECT_TRUE(Input::GetKey(Key::Escape));
  sim.KeyUp(Key::Escape);
  sim.Step();
  EXPECT_TRUE(Input::GetKeyUp(Key::Escape));
  EXPECT_FALSE(Input::GetKey(Key::Escape));
}

TEST_F(InputTest, TapInOneFrameStillDeliversDownThenUp) {
  PointerLog* box = Box("Box", {0, 0, 0}, 0);
  sim.Step();
  sim.PressWorld({0, 0});
  // No Step lies between press and release, so one frame handles both. It reports the button as
  // gone down and come up, but not as held.
  sim.Release();
  sim.Step();
  EXPECT_EQ(box->calls, (std::vector<std::string>{"down", "up"}));
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(InputTest, FocusLossReleasesHeldPointers) {
  PointerLog* box = Box("Box", {0, 0, 0}, 0);
  sim.Step();
  sim.PressWorld({0, 0});
  sim.Step();
  // The simulator sends no release of its own here, so the "up" can only come from this call.
  Input::ReleaseAll();
  sim.Step();
  EXPECT_EQ(box->calls.back(), "up");
  EXPECT_FALSE(Input::GetMouseButton(0));
}
