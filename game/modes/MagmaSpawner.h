#pragma once
#include "game/modes/Spawner.h"

namespace quill {

// The pool of lava drops: kind k holds the drops of the round's lava body whose id is k.
class MagmaSpawner : public Spawner {
 public:
  static inline MagmaSpawner* Instance = nullptr;

  void Init() override;
  void OnDestroy() override;
};

}  // namespace quill
