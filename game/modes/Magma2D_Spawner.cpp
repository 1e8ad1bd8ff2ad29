/*
 * Registers the first of these emitters to wake in its own `instance`, bypassing the base's
 * registration and sound.
 */
#include "game/modes/Magma2D_Spawner.h"

#include "engine/reflect/Reflect.h"

namespace quill {
QM_TYPE_DERIVED(Magma2D_Spawner, LiquidSpawner)

void Magma2D_Spawner::WakeUp() {
  if (!instance) instance = this;
}

void Magma2D_Spawner::OnDestroy() {
  if (instance == this) instance = nullptr;
  LiquidSpawner::OnDestroy();
}

}  // namespace quill
