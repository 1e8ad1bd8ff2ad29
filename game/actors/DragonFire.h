#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/RaycastHit2D.h"

namespace qm {
class ParticleSystem;
}

namespace quill {

// On a dragon's flames: while they blow, the first thing in their path takes them. A hero,
// princess, goblin, spider or chest there burns; a wall or a body in between shields what is
// behind it, and the flames end where they strike.
class DragonFire : public qm::Component {
 public:
  // Authored.
  float reach = 2.5f;  // how far the flames carry in the open
  uint32_t mask = qm::Physics2D::AllLayers;

  qm::ObjectRef<qm::ParticleSystem> ps;
  float fullLifetime = 0;  // the flames' authored lifetime, before a wall cuts them short

  void Start() override;
  void Update() override;
  // The first collider in the flames' way, within `reach`.
  qm::RaycastHit2D Hit() const;
};

}  // namespace quill
