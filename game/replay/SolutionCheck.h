#pragma once
#include <string>
#include <vector>

namespace quill {

// What the level checker knows about recorded solutions (assets/solutions/): each file must
// read as a solution, sit at the path of its level and round, name a round the catalogue has
// and hold a replay that wins; and every round of every shipped mission must have one.
class SolutionCheck {
 public:
  // One file, by its path under the assets folder.
  static std::vector<std::string> CheckFile(const std::string& relativePath);
  // The whole folder against the catalogue under `assetsRoot`.
  static std::vector<std::string> CheckAssets(const std::string& assetsRoot);
  // Every solution file under `assetsRoot`, relative to it, in name order.
  static std::vector<std::string> ListFiles(const std::string& assetsRoot);
};

}  // namespace quill
