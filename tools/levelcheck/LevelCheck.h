#pragma once
#include <string>
#include <vector>

namespace qm {

// Loads every data file under an assets folder the way the game would and lists what is wrong.
class LevelCheck {
 public:
  struct Report {
    int filesChecked = 0;
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
  };
  static Report Run(const std::string& assetsRoot);
  // One file, by its path relative to the assets folder.
  static std::vector<std::string> CheckFile(const std::string& relativePath, bool& known);
};

}  // namespace qm
