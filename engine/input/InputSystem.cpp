/*
 * Turns queued input events into per-frame state and pointer callbacks. Each frame, OnInput clears
 * the one-frame flags, applies the events in arrival order, sends drags to pointers held since an
 * earlier frame and finally lists the touches. Press and release callbacks go out while events are
 * still being applied, so they see the state only as far as their own event has brought it. Nearly
 * everything lives in the shared InputState; the class itself remembers only which physics world
 * it has hooked.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace qm {

namespace {
InputState& S() { return InputState::Get(); }

// Without a main camera the pixel coordinates are used as world coordinates. With one, z is
// flattened to 0 whatever depth the camera returns.
Vec3 ToWorld(Vec2 screen) {
  Camera* cam = Camera::main();
  if (!cam) return Vec3(screen);
  Vec3 w = cam->ScreenToWorldPoint(Vec3(screen));
  return {w.x, w.y, 0};
}
}  // namespace

// A UI made before the input system may already have set its hooks; they stay.
InputSystem::InputSystem() { Input::ClearState(false); }
InputSystem::~InputSystem() { Input::ClearState(true); }

void InputSystem::OnInput() {
  BeginFrame();
  // Events queued by callbacks of this frame wait for the next one.
  std::vector<InputState::Event> events;
  events.swap(S().queue);
  // The loop walks a local vector, so a callback that queues an event cannot invalidate the
  // iteration.
  for (const auto& e : events) Apply(e);
  SendDrags();
  RebuildTouches();
}

void InputSystem::BeginFrame() {
  auto& s = S();
  // Pointers that lifted last frame are dropped only now, which keeps them listed for the whole
  // frame of their release. RebuildTouches relies on that to report Ended.
  std::erase_if(s.pointers, [](const InputState::Pointer& p) { return !p.isHeld; });
  for (auto& p : s.pointers) {
    p.pressedThisFrame = p.releasedThisFrame = false;
    // Drag and touch deltas are measured from here, so several moves within one frame add up to a
    // single delta.
    p.frameStart = p.position;
  }
  for (int b = 0; b < 3; ++b) s.buttonDown[b] = s.buttonUp[b] = false;
  s.keyDown.reset();
  s.keyUp.reset();
}

void InputSystem::Apply(const InputState::Event& e) {
  using Kind = InputState::Event::Kind;
  auto& s = S();
  switch (e.kind) {
    case Kind::KeyDown:
      // Only the change from up to held counts, so a repeated KeyDown for a held key does not set
      // keyDown again. A key pressed and let go within one frame ends with keyDown and keyUp both
      // set and keyHeld false.
      if (!s.keyHeld[static_cast<size_t>(e.key)]) s.keyDown[static_cast<size_t>(e.key)] = true;
      s.keyHeld[static_cast<size_t>(e.key)] = true;
      return;
    case Kind::KeyUp:
      if (s.keyHeld[static_cast<size_t>(e.key)]) s.keyUp[static_cast<size_t>(e.key)] = true;
      s.keyHeld[static_cast<size_t>(e.key)] = false;
      return;
    case Kind::ButtonDown:
      s.buttonDown[e.button] = !s.buttonHeld[e.button];
      s.buttonHeld[e.button] = true;
      return;
    case Kind::ButtonUp:
      s.buttonUp[e.button] = s.buttonHeld[e.button];
      s.buttonHeld[e.button] = false;
      return;
    default:
      break;
  }
  // The primary pointer also drives mousePosition and button 0. It is the mouse, the finger
  // already chosen, or a new finger when none is chosen and button 0 is up. With fingers 1 and 2
  // down in that order, 1 is primary; when it lifts, 2 is not promoted, and the next finger to go
  // down takes the role.
  bool primary = e.pointer == 0 || e.pointer == s.primaryFinger || (e.kind == Kind::PointerDown && e.pointer > 0 &&
                                                                       s.primaryFinger < 0 && !s.buttonHeld[0]);
  if (primary) s.mousePosition = e.position;
  InputState::Pointer* p = s.Find(e.pointer);
  switch (e.kind) {
    case Kind::PointerDown: {
      if (p && p->isHeld) return;  // a second down without an up: keep the first press
      // A pointer that lifted earlier in this frame is still listed and is reused, keeping its old
      // frameStart.
      if (!p) {
        s.pointers.push_back({});
        p = &s.pointers.back();
        p->id = e.pointer;
        p->frameStart = e.position;
      }
      p->isHeld = true;
      p->pressedThisFrame = true;
      p->position = p->pressPosition = p->lastSent = e.position;
      if (primary) {
        if (e.pointer > 0) s.primaryFinger = e.pointer;
        s.buttonDown[0] = true;
        s.buttonHeld[0] = true;
      }
      Press(*p);
      return;
    }
    case Kind::PointerMove:
      // The mouse moving with no button held only moves mousePosition.
      if (p) p->position = e.position;
      return;
    case Kind::PointerUp:
      // An up without a matching press is dropped, so no object gets OnPointerUp twice for one
      // press.
      if (!p || !p->isHeld) return;
      p->position = e.position;
      p->isHeld = false;
      p->releasedThisFrame = true;
      if (primary) {
        s.buttonUp[0] = true;
        s.buttonHeld[0] = false;
        if (e.pointer > 0) s.primaryFinger = -1;
      }
      Release(*p);
      return;
    default:
      return;
  }
}

// The current world position is computed afresh through the camera, while the press's was stored
// by Press and stays put if the camera moves meanwhile.
PointerEventData InputSystem::EventFor(const InputState::Pointer& p, Vec2 delta) const {
  PointerEventData d;
  d.pointerId = p.id;
  d.position = p.position;
  d.pressPosition = p.pressPosition;
  d.delta = delta;
  d.worldPosition = ToWorld(p.position);
  d.pressWorldPosition = p.pressWorld;
  d.target = p.target.get();
  return d;
}

template <class F> void InputSystem::SendTo(GameObject* target, F&& call) {
  if (!target || target->IsDestroyPending() || !target->activeInHierarchy()) return;
  // A callback may add or remove components; the ones present at the start are called.
  std::vector<ObjectRef<Component>> list;
  for (auto& c : target->Components()) list.emplace_back(c.get());
  // Each component is checked again just before its call, because an earlier callback in this loop
  // may have disabled or destroyed it.
  for (auto& ref : list)
    if (Component* c = ref.get(); c && c->isActiveAndEnabled() && !c->IsDestroyPending()) call(c);
}

void InputSystem::Press(InputState::Pointer& p) {
  p.pressWorld = ToWorld(p.position);
  // The entry may be a reused one, so the previous press's target and UI ownership are cleared
  // before anything can return early.
  p.target = nullptr;
  p.isUiOwned = false;
  PointerEventData d = EventFor(p, {});
  if (Input::uiHitTest && Input::uiHitTest(d)) {
    p.isUiOwned = true;
    return;
  }
  // No physics world means no colliders to press.
  PhysicsWorld* world = Engine::Current() ? Engine::Current()->FindSystem<PhysicsWorld>() : nullptr;
  if (!world) return;
  // The picking order is installed once per world and before the first pick in it.
  if (world != hookedWorld) {
    world->sortingOrderOf = &Renderer::PickingOrderOf;
    hookedWorld = world;
  }
  Collider2D* hit = Physics2D::PickTopmost(Vec2(p.pressWorld));
  if (!hit) return;
  p.target = hit->gameObject;
  // The event data was built before the pick, when the target was still null, so it is filled in
  // by hand.
  d.target = hit->gameObject;
  SendTo(hit->gameObject, [&](Component* c) { c->OnPointerDown(d); });
}

void InputSystem::Release(InputState::Pointer& p) {
  // The delta runs from the last position sent, not from the frame's start. After a press at x =
  // 100 and a drag sent at 130, lifting at 135 gives 5.
  PointerEventData d = EventFor(p, p.position - p.lastSent);
  p.lastSent = p.position;
  if (p.isUiOwned) {
    if (Input::uiRelease) Input::uiRelease(d);
    return;
  }
  SendTo(p.target.get(), [&](Component* c) { c->OnPointerUp(d); });
}

void InputSystem::SendDrags() {
  // Copies: a drag callback may press or lift other pointers through the simulator.
  auto pointers = S().pointers;
  for (auto& p : pointers) {
    // The press frame sends no drag. In later frames a held pointer sends one even when it has not
    // moved, with a zero delta.
    if (!p.isHeld || p.pressedThisFrame) continue;
    PointerEventData d = EventFor(p, p.position - p.frameStart);
    // The loop works on copies, so lastSent has to be written to the live pointer, where Release
    // reads it.
    if (InputState::Pointer* live = S().Find(p.id)) live->lastSent = p.position;
    if (p.isUiOwned) {
      if (Input::uiDrag) Input::uiDrag(d);
      continue;
    }
    SendTo(p.target.get(), [&](Component* c) { c->OnDrag(d); });
  }
}

void InputSystem::RebuildTouches() {
  auto& s = S();
  s.touches.clear();
  for (const auto& p : s.pointers) {
    if (p.id <= 0) continue;
    Touch t;
    t.fingerId = p.id;
    t.position = p.position;
    t.deltaPosition = p.position - p.frameStart;
    // Pressed is tested before released, so a pointer that lifts and lands again within one frame
    // is listed as Began.
    if (p.pressedThisFrame) t.phase = TouchPhase::Began;
    else if (p.releasedThisFrame) t.phase = TouchPhase::Ended;
    else if (t.deltaPosition.SqrMagnitude() > 0) t.phase = TouchPhase::Moved;
    else t.phase = TouchPhase::Stationary;
    s.touches.push_back(t);
  }
  std::sort(s.touches.begin(), s.touches.end(), [](const Touch& a, const Touch& b) { return a.fingerId < b.fingerId; });
}

}  // namespace qm
