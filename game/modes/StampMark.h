#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"

namespace quill {

// A hole already dug when the round starts, the shape of its circle or box collider.
class StampMark : public qm::Component {
 public:
  qm::ObjectRef<qm::CircleCollider2D> cc;
  qm::ObjectRef<qm::BoxCollider2D> bc;

  void Start() override;
};

}  // namespace quill
