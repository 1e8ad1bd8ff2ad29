/*
 * Publishes the coin pool as Instance and starts its filling whenever Init runs.
 */
#include "game/modes/GoldSpawner.h"

#include "engine/reflect/Reflect.h"

namespace quill {
QM_TYPE_DERIVED(GoldSpawner, Spawner)

void GoldSpawner::Init() {
  Instance = this;
  StartFill();
}

void GoldSpawner::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

}  // namespace quill
