#pragma once
#include "engine/core/EngineSystem.h"
#include "engine/input/InputState.h"
#include "engine/input/PointerEventData.h"

namespace qm {

class Component;
class PhysicsWorld;

// First thing in every frame: applies the queued events to the per-frame state and sends
// the pointer callbacks. A press goes to the UI hook first; otherwise the topmost collider
// under it (by the renderers' sorting, then depth) gets OnPointerDown, the same object gets
// OnDrag every later frame while it is held and OnPointerUp when it lifts, wherever the
// pointer is by then.
class InputSystem final : public EngineSystem {
 public:
  InputSystem();
  ~InputSystem() override;
  int order() const override { return -1000; }
  void OnInput() override;

 private:
  void BeginFrame();
  void Apply(const InputState::Event& e);
  void Press(InputState::Pointer& p);
  void Release(InputState::Pointer& p);
  void SendDrags();
  void RebuildTouches();
  PointerEventData EventFor(const InputState::Pointer& p, Vec2 delta) const;
  template <class F> void SendTo(GameObject* target, F&& call);

  PhysicsWorld* hookedWorld = nullptr;
};

}  // namespace qm
