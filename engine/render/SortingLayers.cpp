/*
 * Holds the ordered list of layer names and finds a name's position by linear search. Names that
 * were not found are remembered in a set, so each is warned about once until SetNames replaces the
 * list.
 */
#include "engine/render/SortingLayers.h"

#include <algorithm>
#include <set>

#include "engine/core/Log.h"

namespace qm {

namespace {
std::vector<std::string>& List() {
  static std::vector<std::string> names = {"Background", "Default", "Foreground"};
  return names;
}
std::set<std::string>& Reported() {
  static std::set<std::string> reported;
  return reported;
}
}  // namespace

void SortingLayers::SetNames(std::vector<std::string> names) {
  List() = std::move(names);
  Reported().clear();
}

const std::vector<std::string>& SortingLayers::Names() { return List(); }

int SortingLayers::IndexOf(const std::string& name) {
  const auto& l = List();
  auto it = std::find(l.begin(), l.end(), name);
  if (it != l.end()) return static_cast<int>(it - l.begin());
  if (Reported().insert(name).second) Log::Warn("unknown sorting layer '" + name + "', drawn as Default");
  // With the starting list an unknown name gives 1, the place of "Default".
  auto def = std::find(l.begin(), l.end(), std::string("Default"));
  return def == l.end() ? 0 : static_cast<int>(def - l.begin());
}

}  // namespace qm
