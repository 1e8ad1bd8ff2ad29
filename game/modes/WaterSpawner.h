#pragma once
#include "game/modes/Spawner.h"

namespace quill {

// The pool of water drops: kind k holds the drops of the round's water body whose id is k.
class WaterSpawner : public Spawner {
 public:
  static inline WaterSpawner* Instance = nullptr;

  void Init() override;
  void OnDestroy() override;
};

}  // namespace quill
