#pragma once
#include <string>

namespace quill {

// The six modes by number. The member names are part of the save keys, the level folders and
// the analytics events, so they never change: the normal mode is `Block` for history's sake.
enum class GameMode { Block = 0, Pipe = 1, Tower = 2, Goblin = 3, Sword = 4, IQ = 5 };

constexpr int GameModeCount = 6;

// The member name of a mode ("Block" for 0); a number outside 0–5 comes back as its digits.
std::string GameModeName(int mode);

}  // namespace quill
