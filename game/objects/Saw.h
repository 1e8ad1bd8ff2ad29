#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace quill {

// A spinning saw blade (tagged "Saw": whatever creature touches it is cut).
class Saw : public qm::Component {
 public:
  qm::Transform* _transform = nullptr;
  qm::Vec3 vel{0, 0, 10};  // degrees added to its turn each frame

  void Start() override { _transform = transform; }
  void Update() override;
};

}  // namespace quill
