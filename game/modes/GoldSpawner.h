#pragma once
#include "game/modes/Spawner.h"

namespace quill {

// The pool of gold coins, one kind per look (coins made from raw gold use kinds 2 and 3).
class GoldSpawner : public Spawner {
 public:
  static inline GoldSpawner* Instance = nullptr;

  void Init() override;
  void OnDestroy() override;
};

}  // namespace quill
