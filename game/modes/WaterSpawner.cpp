/*
 * Publishes itself as Instance before filling starts; on destruction it clears Instance only if
 * still its own.
 */
#include "game/modes/WaterSpawner.h"

#include "engine/reflect/Reflect.h"

namespace quill {
QM_TYPE_DERIVED(WaterSpawner, Spawner)

void WaterSpawner::Init() {
  Instance = this;
  StartFill();
}

void WaterSpawner::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

}  // namespace quill
