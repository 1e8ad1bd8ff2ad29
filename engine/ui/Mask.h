#pragma once
#include "engine/core/Component.h"

namespace qm {

// Cuts the element's children to its rectangle (a scroll view's content, a bar's fill).
// Clipping follows the rectangle's axis-aligned box on the canvas; presses outside it do
// not reach the children either.
class Mask final : public Component {};

}  // namespace qm
