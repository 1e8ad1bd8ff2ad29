#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/render/Gradient.h"

namespace qm {
class LineRenderer;
class Rigidbody2D;
}  // namespace qm

namespace quill {

class Connector;
class TopHook;

// A flexible hose growing from a pipe mouth. The player drags its free end; the hose grows a
// link at a time as it is pulled out (never shrinking) up to `maxLength` from its base, and
// sags between its two ends. The held end stops at the first wall in its way, so a fast drag
// never pulls it through stone.
class ConnectorPipe : public qm::Component {
 public:
  qm::ObjectRef<qm::Rigidbody2D> topHook;  // the free end
  qm::ObjectRef<qm::Transform> hook;       // the base
  std::vector<qm::Vec2> list;              // link positions; 0 is next to the free end
  float currentLength = 0;
  int totalSegment = 0;
  qm::ObjectRef<qm::LineRenderer> lr;
  float maxLength = 2;
  qm::ObjectRef<TopHook> th;
  qm::Gradient red, normal;
  qm::ObjectRef<Connector> basePipe;
  qm::Vec2 basePosition{};
  bool isHolding = false;
  float distance = 0;
  bool isPreparing = false;
  qm::Vec2 preparePos{};
  bool isShaking = false;
  float timer = 0.1f;

  static constexpr float SEGMENT_LENGTH = 0.12f;
  static constexpr float Follow = 0.2f;        // share of the way to the finger each frame
  static constexpr float UnrollLength = 0.7f;
  static constexpr float UnrollSpeed = 2;
  static constexpr float EndRadius = 0.09f;    // the free end keeps this far off walls
  static constexpr float ShakeTime = 1.1f;

  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnMouseDown();
  void OnMouseUp();
  void Connect(Connector* connector);
  void Shake();
  void StopShake() { isShaking = false; }

  // Where the held end goes this frame, chasing `target`: a share of the way there within
  // reach of the base, stopped short of the first wall on the way.
  qm::Vec2 NextEndPosition(qm::Vec2 current, qm::Vec2 target) const;

 private:
  qm::Routine DoUnroll();
  void AddSegment();
  void RelaxLinks();
  void DrawLine();
  std::vector<qm::Vec2> previous;  // the links' places one step ago, for their swing
};

}  // namespace quill
