#pragma once
#include "engine/core/Component.h"

namespace quill {

// On an object that carries its own sound (a fan's hum, a saw's whine): with effects off the
// object is not shown at all, so its sound never starts.
class AudioSourceSmall : public qm::Component {
 public:
  void Start() override;
};

}  // namespace quill
