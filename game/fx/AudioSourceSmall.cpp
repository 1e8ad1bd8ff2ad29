/*
 * Switches its object off at start when sound effects are disabled; the setting is read just once.
 */
#include "game/fx/AudioSourceSmall.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/Reflect.h"
#include "game/fx/SoundManager.h"

namespace quill {

QM_TYPE(AudioSourceSmall)

void AudioSourceSmall::Start() {
  if (!SoundManager::IsSFXEnabled()) gameObject->SetActive(false);
}

}  // namespace quill
