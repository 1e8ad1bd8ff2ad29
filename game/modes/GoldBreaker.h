#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace quill {

// A spinning blade in a gold round's shaft (its trigger is tagged "Saw"): it cuts coins
// (each one lost), spoils food and sets off bombs.
class GoldBreaker : public qm::Component {
 public:
  qm::ObjectRef<qm::Transform> blade;
  qm::Vec3 rot{0, 0, -3};
  int COIN_COUNT = 0;

  void Update() override;
  void OnTriggerEnter2D(qm::Collider2D* other) override;
};

}  // namespace quill
