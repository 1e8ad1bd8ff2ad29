/*
 * Registers the colour and press-catching flag shared by drawable elements.
 */
#include "engine/ui/Graphic.h"

#include "engine/reflect/Reflect.h"

namespace qm {

QM_FIELDS(Graphic, color, raycastTarget)

}  // namespace qm
