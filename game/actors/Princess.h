#pragma once
#include "engine/core/Routine.h"
#include "game/actors/Character.h"

namespace quill {

// What the hero (and the goblins) see of a princess, a treasure chest or a cage: whether it is
// already open and how to free it. Each kind brings its own rescue.
class Princess : public Character {
 public:
  bool isOpened = false;  // a chest or cage someone has already opened

  // Frees her (opens the chest or cage), unless she is dead.
  void Rescue();

 protected:
  virtual qm::Routine DoRescue() = 0;
};

}  // namespace quill
