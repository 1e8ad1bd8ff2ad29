/*
 * Frees a pooled effect: hidden, with isUsing cleared, it can be handed out again.
 */
#include "game/fx/EffectAbstract.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/Reflect.h"

namespace quill {

QM_TYPE(EffectAbstract)

void EffectAbstract::Deactive() {
  gameObject->SetActive(false);
  isUsing = false;
}

}  // namespace quill
