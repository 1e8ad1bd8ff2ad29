#pragma once
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/actors/Character.h"

namespace qm {
// Only named here, as in the hero's header: the skeleton's header stays out of the actors'.
class SkeletonAnimation;
}

namespace quill {

// What the hero (and the goblins) see of a princess, a treasure chest or a cage: whether it is
// already open and how to free it. Each kind brings its own rescue.
class Princess : public Character {
 public:
  // Authored.
  qm::ObjectRef<qm::SkeletonAnimation> anim;
  Clip hurtSFX;  // her cry, or the chest breaking
  Clip joySFX;   // freed, or the chest opening

  bool isOpened = false;  // a chest or cage someone has already opened

  // Frees her (opens the chest or cage), unless she is dead.
  void Rescue();

 protected:
  virtual qm::Routine DoRescue() = 0;
};

}  // namespace quill
