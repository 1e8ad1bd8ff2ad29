#pragma once
#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/physics/Physics2D.h"
#include "engine/reflect/Assets.h"

namespace quill {

// A bow fixed to a wall, or sliding between two waypoints. It watches along the way it faces
// and, when a creature crosses that line, looses a volley of three parallel arrows once.
class ArrowTrap : public qm::Component {
 public:
  qm::Vec3 position{};                      // where it is (local)
  uint32_t mask = qm::Physics2D::AllLayers;  // what the sight line can meet
  qm::Vec2 vec{1, 0};                       // its right direction, taken at start
  float offset = 0.2f;
  qm::AssetRef<qm::AudioClip> clip;         // the shot
  qm::ObjectRef<qm::Transform> waypoint;    // optional: its first two children end a patrol
  std::vector<qm::Vec3> wps;
  qm::Transform* _transform = nullptr;
  float speed = 0.01f;                      // units a frame of patrol
  bool isActive = true;
  int count = 0;

  static constexpr int ArrowKind = 3;       // the arrow of the rock pool
  static constexpr float Ahead = 0.3f;      // arrows leave this far in front of the bow
  static constexpr float Spread = 0.186f;   // between two arrows of a volley
  static constexpr float Impulse = 15;

  void Start() override;
  void Update() override;
  // Armed again, a nocked arrow showing.
  void ResetArrow();

 private:
  qm::Routine DoVolley();
};

}  // namespace quill
