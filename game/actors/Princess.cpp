#include "game/actors/Princess.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/reflect/Reflect.h"

namespace quill {
QM_FIELDS_DERIVED(Princess, Character, anim, hurtSFX, joySFX)

void Princess::Rescue() {
  if (!isDead) StartCoroutine(DoRescue());
}

}  // namespace quill
