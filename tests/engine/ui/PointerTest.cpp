/*
 * Drives simulated presses, moves and releases and checks where they land: on a UI button, on a
 * world collider below it, or nowhere. One fixture has a button alone on a canvas; the other puts
 * a camera, a physics box and a callback counter beneath the same button. Points are given in
 * canvas units from the centre and converted to screen pixels. The pointer tests call Step after
 * each press, move or release, before looking at the result.
 */
#include <gtest/gtest.h>

#include "UIFixture.h"
#include "engine/input/PointerEventData.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"

using namespace qm;
using uifixture::UIWorld;

namespace {

// Counts the pointer callbacks a world object gets.
class PressCounter : public Component {
 public:
  int downs = 0, ups = 0;
  void OnPointerDown(const PointerEventData&) override { ++downs; }
  void OnPointerUp(const PointerEventData&) override { ++ups; }
};

// A canvas with one 300 × 120 button at its centre and a counter of clicks.
class ButtonFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    world.MakeCanvas();
    Image* img = world.MakeBox("Button", {0, 0}, {300, 120}, Color::White());
    button = img->gameObject->AddComponent<Button>();
    button->AddListener([this] { ++clicks; });
    world.Frame();
  }
  // The default 540 × 960 window shows 1080 × 1920 canvas units at half a pixel each, so {10, 5}
  // becomes the canvas point (550, 965) and the screen point (275, 482.5).
  Vec2 At(Vec2 fromCentre) const { return world.ScreenOfCentred(fromCentre); }

  UIWorld world;
  Button* button = nullptr;
  int clicks = 0;
};

TEST_F(ButtonFixture, PressAndReleaseOverItClicksOnce) {
  world.sim->Press(At({10, 5}));
  world.sim->Step();
  EXPECT_TRUE(button->isPressed());
  // The click belongs to the release, so nothing is counted while the button is held.
  EXPECT_EQ(clicks, 0);
  world.sim->Release();
  world.sim->Step();
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(button->isPressed());
  // Extra steps without input show that a finished press is not counted again.
  world.sim->Step(3);
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonFixture, PressDraggedOffAndReleasedElsewhereDoesNotClick) {
  world.sim->Press(At({0, 0}));
  world.sim->Step();
  // The button reaches only 60 units above its centre, so 400 is well clear of it.
  world.sim->Move(At({0, 400}));
  world.sim->Step();
  EXPECT_FALSE(button->isPressed());  // shows unpressed while the pointer is away
  world.sim->Release();
  world.sim->Step();
  EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonFixture, DraggedAwayAndBackBeforeReleaseStillClicks) {
  world.sim->Press(At({0, 0}));
  world.sim->Step();
  world.sim->Move(At({500, 0}));
  world.sim->Step();
  // The press still belongs to the button after leaving it, so returning within its 150-unit half
  // width shows it pressed again.
  world.sim->Move(At({40, 0}));
  world.sim->Step();
  EXPECT_TRUE(button->isPressed());
  world.sim->Release();
  world.sim->Step();
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonFixture, PressThatStartsOutsideAndEndsOnItDoesNotClick) {
  world.sim->Press(At({0, 500}));
  world.sim->Step();
  // Where the press began decides who owns it; arriving on the button with the pointer already
  // down does not hand it over.
  world.sim->Move(At({0, 0}));
  world.sim->Step();
  world.sim->Release();
  world.sim->Step();
  EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonFixture, NotInteractableButtonOrGroupNeverClicks) {
  button->SetInteractable(false);
  world.sim->Press(At({0, 0}));
  world.sim->Step();
  world.sim->Release();
  world.sim->Step();
  EXPECT_EQ(clicks, 0);

  // With the button itself enabled again, only the group can be what holds the click back.
  button->SetInteractable(true);
  auto* group = button->gameObject->AddComponent<CanvasGroup>();
  group->interactable = false;
  world.sim->Press(At({0, 0}));
  world.sim->Step();
  world.sim->Release();
  world.sim->Step();
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(button->IsInteractable());
}

TEST_F(ButtonFixture, TintShowsPressedAndDisabledWithoutChangingTheAuthoredColour) {
  auto* img = button->GetComponent<Image>();
  world.sim->Press(At({0, 0}));
  world.sim->Step();
  EXPECT_EQ(img->currentTint(), button->pressedColor);
  world.sim->Release();
  world.sim->Step();
  EXPECT_EQ(img->currentTint(), button->normalColor);
  button->SetInteractable(false);
  // No step runs after SetInteractable, so the disabled tint has to show at once.
  EXPECT_EQ(img->currentTint(), button->disabledColor);
  // The state tints are kept apart from color, which still holds the white given to MakeBox.
  EXPECT_EQ(img->color, Color::White());
}

TEST_F(ButtonFixture, RemovedListenerIsNotCalled) {
  int other = 0;
  auto id = button->AddListener([&] { ++other; });
  button->Click();
  button->RemoveListener(id);
  button->Click();
  EXPECT_EQ(other, 1);
  // The fixture's own listener stays registered and counts both clicks, while the removed one saw
  // only the first.
  EXPECT_EQ(clicks, 2);
}

// A world box with a collider sits under the button; the camera maps it to the same place.
class UiOverWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    // The result is dropped: the call is there to bring the physics system into the engine before
    // the collider is made.
    world.engine.GetSystem<PhysicsWorld>();
    GameObject* camGo = GameObject::Create("Camera");
    camGo->tag = "MainCamera";
    camGo->transform->localPosition = {0, 0, -10};
    camGo->AddComponent<Camera>()->orthographicSize = 5;
    GameObject* box = GameObject::Create("World Box");
    box->AddComponent<BoxCollider2D>()->size = {4, 4};
    counter = box->AddComponent<PressCounter>();
    world.MakeCanvas();
    Image* img = world.MakeBox("Button", {0, 0}, {300, 120}, Color::White());
    button = img->gameObject->AddComponent<Button>();
    button->AddListener([this] { ++clicks; });
    world.Frame();
  }
  // Stepping between press and release puts them in separate frames, as in the button tests.
  void Tap(Vec2 fromCentre) {
    world.sim->Press(world.ScreenOfCentred(fromCentre));
    world.sim->Step();
    world.sim->Release();
    world.sim->Step();
  }

  UIWorld world;
  PressCounter* counter = nullptr;
  Button* button = nullptr;
  int clicks = 0;
};

TEST_F(UiOverWorld, PressOnUiNeverReachesTheColliderBelow) {
  Tap({0, 0});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(counter->downs, 0);
  EXPECT_EQ(counter->ups, 0);
}

TEST_F(UiOverWorld, PressBesideTheUiReachesTheWorld) {
  Tap({0, 200});  // above the button, still on the 4 × 4 box (about ±190 canvas units)
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(counter->downs, 1);
  EXPECT_EQ(counter->ups, 1);
}

TEST_F(UiOverWorld, ElementsThatCatchNothingLetPressesThrough) {
  // The button is hit through its Image, so switching off that image's raycastTarget takes the
  // button out of the pointer's way too.
  button->GetComponent<Image>()->raycastTarget = false;
  Tap({0, 0});
  EXPECT_EQ(counter->downs, 1);
  // Restored first, so that the second tap can pass only because of the group's blocksRaycasts.
  // The box's count then goes from 1 to 2 while the button still has no click.
  button->GetComponent<Image>()->raycastTarget = true;
  button->gameObject->AddComponent<CanvasGroup>()->blocksRaycasts = false;
  Tap({0, 0});
  EXPECT_EQ(counter->downs, 2);
  EXPECT_EQ(clicks, 0);
}

TEST_F(UiOverWorld, AnImageWithoutControlsStillShieldsTheWorld) {
  // A full-screen dimmer over the world: presses on it go nowhere.
  Image* dim = world.MakeBox("Dim", {0, 0}, {2000, 3000}, {0, 0, 0, 0.5f});
  (void)dim;
  // The dimmer, at 2000 × 3000, is larger than the 1080 × 1920 canvas and so covers this point,
  // where a tap reaches the box when there is no dimmer.
  Tap({0, 200});
  EXPECT_EQ(counter->downs, 0);
  EXPECT_EQ(clicks, 0);  // the dimmer lies on top of the button too
}

}  // namespace
