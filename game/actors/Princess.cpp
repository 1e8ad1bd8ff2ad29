#include "game/actors/Princess.h"

#include "engine/reflect/Reflect.h"

namespace quill {
QM_TYPE_DERIVED(Princess, Character)

void Princess::Rescue() {
  if (!isDead) StartCoroutine(DoRescue());
}

}  // namespace quill
