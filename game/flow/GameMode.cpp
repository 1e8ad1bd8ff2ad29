/*
 * Turns mode numbers into names by array position, so the list must follow the enum's order.
 */
#include "game/flow/GameMode.h"

#include <array>

namespace quill {

std::string GameModeName(int mode) {
  static const std::array<const char*, GameModeCount> names = {"Block", "Pipe", "Tower", "Goblin", "Sword", "IQ"};
  if (mode < 0 || mode >= GameModeCount) return std::to_string(mode);
  return names[static_cast<size_t>(mode)];
}

}  // namespace quill
