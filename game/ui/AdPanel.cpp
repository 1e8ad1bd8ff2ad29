/*
 * Registers the banner space's type and its Hide method with reflection.
 */
#include "game/ui/AdPanel.h"

#include "engine/reflect/Reflect.h"

namespace quill {
QM_TYPE(AdPanel)
QM_METHODS(AdPanel, Hide)
}  // namespace quill
