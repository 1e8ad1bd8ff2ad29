#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/Physics2D.h"

namespace qm {
class GameObject;
}

namespace quill {

// A spider letting itself down on its thread: its body is kinematic while a SpiderMove lowers
// it, and the moment its feet meet the floor (or anything else in `mask`) it lets go of the
// thread and becomes a spider that walks, its body now falling and pushed like any other.
class SpiderThread : public qm::Component {
 public:
  qm::ObjectRef<qm::GameObject> thread;           // the drawn thread, hidden once it lets go
  uint32_t mask = qm::Physics2D::AllLayers;      // what it can land on
  bool isHanging = true;

  void Update() override;

 private:
  void Land();
};

}  // namespace quill
