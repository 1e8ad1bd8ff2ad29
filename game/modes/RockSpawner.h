#pragma once
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"
#include "engine/reflect/Assets.h"
#include "game/modes/Spawner.h"

namespace quill {

// The pool of pieces other things leave behind: 0 rock piece, 1 toxic cloud particle, 2 frost
// cloud particle, 3 arrow, 4 raw gold nugget. It also thins out the smoke and the hiss of
// rocks forming, which a body of lava turning all at once would otherwise fire a hundred times.
class RockSpawner : public Spawner {
 public:
  static inline RockSpawner* Instance = nullptr;
  static constexpr int RockKind = 0;

  std::vector<qm::AssetRef<qm::AudioClip>> lavaOnWaterSFXs;
  // A smoke puff once every `prop` rocks.
  int prop = 3;
  int count = 0;
  bool canPlaySFX = true;

  void Init() override;
  void OnDestroy() override;
  // A rock piece where `current` is (for a liquid body's authored collision event).
  void GenRock(qm::GameObject* current, qm::GameObject* other);
  // A rock piece at `position`, with its smoke and sound thinned out; the piece, or null when
  // the pool has no rock template.
  qm::GameObject* PlaceRock(qm::Vec3 position);
  // Allows the rock sound again.
  void ResetTimer() { canPlaySFX = true; }
};

}  // namespace quill
