#pragma once

namespace qm {

// A subsystem that takes part in the frame (physics, input, rendering, audio). The core
// knows nothing else about it; systems are owned by the Engine and run in `order`.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual int order() const { return 0; }
  // Start of the frame, before the fixed steps: poll and deliver input events.
  virtual void OnInput() {}
  // Inside each fixed step, after FixedUpdate: step the world and deliver its events.
  virtual void OnPhysicsStep(float) {}
  // After LateUpdate: draw.
  virtual void OnRender() {}
  // The active scene is about to be torn down (its objects are still alive).
  virtual void OnSceneUnloading() {}
};

}  // namespace qm
