#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace quill {

// One spot of a pair the player must find in two pictures; finding either spot finds both.
class OddPoint : public qm::Component {
 public:
  qm::ObjectRef<OddPoint> other;
  bool isSelected = false;

  void OnSelect();
};

}  // namespace quill
