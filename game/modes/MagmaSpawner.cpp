/*
 * Registers the pool initialised last before filling it; an older pool's destruction leaves that
 * registration alone.
 */
#include "game/modes/MagmaSpawner.h"

#include "engine/reflect/Reflect.h"

namespace quill {
QM_TYPE_DERIVED(MagmaSpawner, Spawner)

void MagmaSpawner::Init() {
  Instance = this;
  StartFill();
}

void MagmaSpawner::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

}  // namespace quill
