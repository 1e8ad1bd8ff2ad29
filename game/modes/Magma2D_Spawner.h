#pragma once
#include "game/modes/LiquidSpawner.h"

namespace quill {

// A lava body whose lava flag is authored rather than read from its name. It keeps a
// registration of its own and plays no appearance sound.
class Magma2D_Spawner : public LiquidSpawner {
 public:
  static inline Magma2D_Spawner* instance = nullptr;

  void OnDestroy() override;

 protected:
  void WakeUp() override;
};

}  // namespace quill
