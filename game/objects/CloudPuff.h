#pragma once
#include "engine/core/Math.h"

namespace qm {
class GameObject;
}

namespace quill {

// Takes one grain of a cloud from the rock pool and lets it out a little off the cloud's
// centre, falling at the cloud's gravity; null when the pool has none.
qm::GameObject* PuffGrain(int kind, qm::Vec3 centre, float gravity);

}  // namespace quill
