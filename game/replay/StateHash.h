#pragma once
#include <cstdint>
#include <string>

namespace quill {

// A fingerprint of where a played level ended up: every physics body's pose and velocity on a
// fixed grid, and the level map's counters and verdict. Two runs of one replay with one seed
// must give the same value, in any build of the game; a difference means the game does not
// play the same twice (an uninitialised value, an unordered container, time read from the clock).
class StateHash {
 public:
  // World units and radians per step of the grid: far below what a player could see, far above
  // the last bits that a compiler's choice of instructions may change.
  static constexpr double Grid = 1.0 / 4096.0;

  static uint64_t OfCurrentLevel(int verdict);
  static std::string Hex(uint64_t hash);
};

}  // namespace quill
