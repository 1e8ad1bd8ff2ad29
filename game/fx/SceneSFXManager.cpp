/*
 * Hands animation events to SoundManager without delay, dropping any with empty text or no manager
 * to play them.
 */
#include "game/fx/SceneSFXManager.h"

#include "engine/reflect/Reflect.h"
#include "game/fx/SoundManager.h"

namespace quill {

QM_TYPE(SceneSFXManager)

void SceneSFXManager::PlaySFX(const qm::EventData& e) {
  if (e.stringValue.empty() || !SoundManager::Instance) return;
  SoundManager::Instance->PlaySFX(e.stringValue, e.floatValue, 0);
}

}  // namespace quill
