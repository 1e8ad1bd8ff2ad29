#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>

#include "engine/core/Math.h"

namespace qm {
class GameObject;
}

namespace quill {

// The watching line of a bow or a stalactite: a ray from a little way in front of the trap,
// along the way it faces, that reports the first thing it meets when that is a creature of
// one of the given tags.
class TrapSight {
 public:
  static constexpr float Length = 10;
  static qm::GameObject* Watch(qm::Vec2 from, qm::Vec2 along, float offset, uint32_t mask,
                               std::initializer_list<const char*> tags);
};

}  // namespace quill
