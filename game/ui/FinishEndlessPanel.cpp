/*
 * Registers the out-of-levels panel with reflection as a kind of Panel.
 */
#include "game/ui/FinishEndlessPanel.h"

#include "engine/reflect/Reflect.h"

namespace quill {
QM_TYPE_DERIVED(FinishEndlessPanel, Panel)
}  // namespace quill
