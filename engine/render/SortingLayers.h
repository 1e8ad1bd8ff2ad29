#pragma once
#include <string>
#include <vector>

namespace qm {

// Named sorting layers, drawn in list order (first at the back). The game sets its list once
// at start; until then it is {"Background", "Default", "Foreground"}.
class SortingLayers {
 public:
  static void SetNames(std::vector<std::string> names);
  static const std::vector<std::string>& Names();
  // Position of a layer in the list; an unknown name sorts as "Default" (or first, if the
  // list has no "Default") and is reported once.
  static int IndexOf(const std::string& name);
};

}  // namespace qm
