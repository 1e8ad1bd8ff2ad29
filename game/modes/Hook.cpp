/*
 * Finds the hook's Connector among its parents on Awake and keeps it.
 */
#include "game/modes/Hook.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/Reflect.h"
#include "game/modes/Connector.h"

namespace quill {
QM_FIELDS(Hook)

void Hook::Awake() { connector = gameObject->GetComponentInParent<Connector>(); }

}  // namespace quill
