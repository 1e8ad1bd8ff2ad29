#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"

namespace quill {

// The finger that digs a gold round's dirt. While the touch zone holds a finger, each frame
// erases the stretch of the stroke since the last stamp from the erasable sprites on `Layers`:
// a band `Size.x` wide from the last point to this one with a round end, so a fast drag still
// leaves one smooth channel, and the dirt's colliders follow in the same frame.
class DragToStamp : public qm::Component {
 public:
  static inline DragToStamp* Instance = nullptr;

  qm::ObjectRef<qm::Camera> mainCamera;
  float Intercept = 10;
  int Layers = -1;
  qm::Vec2 Size{0.42f, 0.42f};
  float Stretch = 1;
  float Hardness = 1;
  float Delay = 0;
  float cooldown = 0;
  bool down = false;
  qm::Vec3 lastMousePosition;
  float lastAngle = 0;
  bool isDigging = false;

  void Awake() override;
  void OnDestroy() override;
  void Update() override;
  void OnDisable() override;

  // A round hole `radius` across its half at a world point.
  void Stamp(qm::Vec2 position, float radius);
  // A rectangular hole of half-size `size`, turned by `angle` degrees.
  void StampRect(qm::Vec2 position, qm::Vec2 size, float angle = 0);
  // Digs the stroke between two screen points.
  void StampStroke(qm::Vec3 from, qm::Vec3 to);
  // Digs the stroke between two world points.
  void DigWorld(qm::Vec2 from, qm::Vec2 to);

 private:
  qm::Vec2 ToWorld(qm::Vec3 screen) const;
};

}  // namespace quill
