#pragma once
#include "engine/core/Math.h"

namespace quill {

// A puzzle piece the hint hand can point at (pins, side pins, doors, ropes).
class IHintCheckPoint {
 public:
  virtual ~IHintCheckPoint() = default;
  virtual bool IsPassed() = 0;
  virtual qm::Vec3 GetPos() = 0;
};

}  // namespace quill
