#include "engine/physics/CollisionHooks.h"

#include <typeindex>
#include <unordered_map>

namespace qm {

namespace {
// Filled from static initialisers, so built on first use.
std::unordered_map<std::type_index, uint8_t>& Declared() {
  static std::unordered_map<std::type_index, uint8_t> map;
  return map;
}
}  // namespace

void CollisionHooks::Set(const std::type_info& type, uint8_t stays) { Declared()[std::type_index(type)] = stays; }

uint8_t CollisionHooks::StaysOf(const std::type_info& type) {
  const auto& map = Declared();
  auto it = map.find(std::type_index(type));
  return it == map.end() ? AllStays : it->second;
}

}  // namespace qm
