#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace qm {
class Rigidbody2D;
struct PointerEventData;
}  // namespace qm

namespace quill {

class Connector;
class ConnectorPipe;

// The free end of a hose: the finger drags it, and it locks onto the first mouth of another
// pipe body whose snap point it reaches.
class TopHook : public qm::Component {
 public:
  qm::ObjectRef<qm::Rigidbody2D> rb;
  qm::ObjectRef<Connector> currentConnectedPipe;
  qm::ObjectRef<ConnectorPipe> waterPipe;
  bool isConnected = false;

  static constexpr float ReachRadius = 0.15f;  // how near a snap point the end must come
  static constexpr float SnapStep = 0.1f;      // units a frame towards the snap point
  static constexpr float SnapTurn = 10;        // degrees a frame
  static constexpr float SnapDone = 0.03f;

  void Awake() override;
  void Update() override;
  void OnPointerDown(const qm::PointerEventData&) override { MouseDown(); }
  void OnPointerUp(const qm::PointerEventData&) override { MouseUp(); }
  void MouseDown();
  void MouseUp();
  // Locks onto `c` unless it is the hose's own base, the base's other mouth, or a mouth with
  // a hose of its own; true when it connected.
  bool Connect(Connector* c);

 private:
  qm::Routine DoSnap(qm::ObjectRef<Connector> c);
};

}  // namespace quill
