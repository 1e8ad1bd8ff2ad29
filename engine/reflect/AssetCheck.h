#pragma once
#include <functional>
#include <string>
#include <vector>

namespace qm {

// Checks for the data files under assets/, by top folder ("levels", "lang", "skeletons"…).
// Modules register the check of the files they own; the level checker runs them all.
class AssetCheck {
 public:
  // Returns one line per problem, each naming the file (relative to assets/) and the field.
  using Checker = std::function<std::vector<std::string>(const std::string& relativePath)>;
  static void Register(const std::string& folder, Checker checker);
  static const Checker* Find(const std::string& folder);
  // Checks that look at a whole folder at once (e.g. every language has every key).
  using FolderChecker = std::function<std::vector<std::string>(const std::string& assetsRoot)>;
  static void RegisterFolderCheck(const std::string& name, FolderChecker checker);
  static std::vector<std::pair<std::string, FolderChecker>> FolderChecks();
};

}  // namespace qm
