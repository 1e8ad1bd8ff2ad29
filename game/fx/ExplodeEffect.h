#pragma once
#include "game/fx/SmokeEffect2.h"

namespace quill {

// A bomb's blast: behaves as SmokeEffect2; its own name lets the blast templates be told apart.
class ExplodeEffect : public SmokeEffect2 {};

}  // namespace quill
