/*
 * Registers Mask with reflection as a type without fields.
 */
#include "engine/ui/Mask.h"

#include "engine/reflect/Reflect.h"

namespace qm {

QM_TYPE(Mask)

}  // namespace qm
