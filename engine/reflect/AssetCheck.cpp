/*
 * Keeps two registries in function-local statics, built on first use, so modules can register
 * during static initialisation in whatever order. Registering a folder's check again replaces the
 * earlier one, whereas whole-folder checks are appended and keep their order, duplicates included.
 */
#include "engine/reflect/AssetCheck.h"

#include <map>

namespace qm {
namespace {
std::map<std::string, AssetCheck::Checker>& Checkers() {
  static std::map<std::string, AssetCheck::Checker> c;
  return c;
}
std::vector<std::pair<std::string, AssetCheck::FolderChecker>>& Folder() {
  static std::vector<std::pair<std::string, AssetCheck::FolderChecker>> c;
  return c;
}
}  // namespace

void AssetCheck::Register(const std::string& folder, Checker checker) { Checkers()[folder] = std::move(checker); }

// Null when the folder has no check; otherwise a pointer into the registry, which a later Register
// for the same folder changes in place.
const AssetCheck::Checker* AssetCheck::Find(const std::string& folder) {
  auto it = Checkers().find(folder);
  return it == Checkers().end() ? nullptr : &it->second;
}

void AssetCheck::RegisterFolderCheck(const std::string& name, FolderChecker checker) {
  Folder().emplace_back(name, std::move(checker));
}

std::vector<std::pair<std::string, AssetCheck::FolderChecker>> AssetCheck::FolderChecks() { return Folder(); }

}  // namespace qm
