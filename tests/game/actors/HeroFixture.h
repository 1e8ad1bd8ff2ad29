#pragma once
#include "engine/core/Math.h"

namespace qm {
class GameObject;
}

namespace quill {
class Hero;
}

namespace quill::test {

// The hero's cries.
inline constexpr const char* DieClip = "audio/recipes/kill_hit.json";
inline constexpr const char* PoisonClip = "audio/recipes/smoke_puff.json";
inline constexpr const char* WinClip = "audio/recipes/small_win.json";

// A hero standing with its feet at `feet`: the real skeleton, a 0.4 × 0.9 dynamic body that
// does not tip over, tag "Hero". Built apart from the game scene's header, which cannot share a
// file with the skeleton's.
Hero* MakeHero(qm::Vec2 feet);
// A static floor whose top is at y = 0, 20 units wide.
qm::GameObject* MakeFloor();
// A static box of `size` centred at `centre`, with a tag.
qm::GameObject* MakeBox(const char* name, const char* tag, qm::Vec2 centre, qm::Vec2 size);

}  // namespace quill::test
