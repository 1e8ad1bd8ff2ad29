#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"

namespace quill {

// A hole already dug when the round starts, the shape of its circle or box collider. Its round
// digs it at set-up, before the gold is placed: gold placed in a pocket not yet dug would be
// caught inside the dirt.
class StampMark : public qm::Component {
 public:
  qm::ObjectRef<qm::CircleCollider2D> cc;
  qm::ObjectRef<qm::BoxCollider2D> bc;

  void Dig();
};

}  // namespace quill
