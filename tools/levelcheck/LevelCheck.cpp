/*
 * Checks the JSON files below an assets folder and collects errors and warnings in one report. Run
 * lists the files and hands each to CheckFile, which picks a check by the top folder: a registered
 * checker first, then building a prefab or loading a scene. Checks that need a whole folder run
 * once after that. The language and recipe checks register themselves while the program's static
 * objects are set up.
 */
#include "tools/levelcheck/LevelCheck.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/i18n/Localization.h"
#include "engine/reflect/AssetCheck.h"
#include "engine/reflect/Assets.h"
#include "engine/reflect/Prefab.h"
#include "tools/levelcheck/CreatureAnimations.h"
#include "tools/synth/Recipe.h"

namespace qm {

namespace {
// Folders whose files are prefab trees or scene files.
bool IsPrefabFolder(const std::string& top) { return top == "levels" || top == "prefabs" || top == "ui"; }

// Language files are checked together: every language must hold every key of the others.
const bool languageCheck = [] {
  // Does nothing per file, but its presence makes the folder known, so language files bring no
  // warning about a missing checker.
  AssetCheck::Register("lang", [](const std::string&) { return std::vector<std::string>{}; });
  AssetCheck::RegisterFolderCheck("lang", [](const std::string& root) {
    std::vector<std::string> out;
    std::error_code ec;
    // Assets without a lang folder are accepted.
    if (!std::filesystem::is_directory(root + "/lang", ec)) return out;
    for (auto& line : Localization::CheckFiles(root + "/lang")) out.push_back("lang/" + line);
    return out;
  });
  return true;
}();

// Sound recipes: each must parse as the synthesiser reads it (the build renders them).
const bool recipeCheck = [] {
  AssetCheck::Register("audio", [](const std::string& rel) -> std::vector<std::string> {
    // Other JSON below audio/ passes unread but still counts as known.
    if (rel.rfind("audio/recipes/", 0) != 0) return {};
    try {
      synth::Recipe::Load(Assets::FullPath(rel));
    } catch (const synth::RecipeError& e) {
      return {e.what()};
    }
    return {};
  });
  return true;
}();
}  // namespace

std::vector<std::string> LevelCheck::CheckFile(const std::string& rel, bool& known) {
  // "levels/a/b.json" gives "levels"; a file directly in the root has no slash and gives its whole
  // name.
  std::string top = rel.substr(0, rel.find('/'));
  std::vector<std::string> errors;
  known = true;
  if (const AssetCheck::Checker* c = AssetCheck::Find(top)) return (*c)(rel);
  if (IsPrefabFolder(top)) {
    std::string error;
    const Json* j = Prefab::ReadFile(rel, error);
    if (!j) return {error};
    // Each file is built on its own, in its own engine, exactly as the game would load it.
    Engine engine;
    // Build errors and animation errors land in the same list. The result may be null, which the
    // animation check accepts.
    GameObject* built = Prefab::BuildInto(*j, rel, Prefab::StagingRoot(), errors);
    for (std::string& e : CreatureAnimations::Check(rel, built)) errors.push_back(std::move(e));
    return errors;
  }
  if (top == "scenes") {
    Engine engine;
    Prefab::LoadSceneFile(rel, errors);
    return errors;
  }
  known = false;
  return errors;
}

LevelCheck::Report LevelCheck::Run(const std::string& assetsRoot) {
  Report report;
  Assets::SetRoot(assetsRoot);
  // The cache may hold files read under an earlier root.
  Prefab::ClearFileCache();
  std::vector<std::string> files;
  std::error_code ec;
  // With an error code the walk does not throw: a failure ends the loop, is reported below, and
  // the files found so far are still checked.
  for (auto it = std::filesystem::recursive_directory_iterator(assetsRoot, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file() || it->path().extension() != ".json") continue;
    files.push_back(std::filesystem::relative(it->path(), assetsRoot).generic_string());
  }
  if (ec) report.errors.push_back(assetsRoot + ": cannot be read: " + ec.message());
  // Directory order is unspecified; sorting keeps the report the same from run to run.
  std::sort(files.begin(), files.end());
  for (const std::string& rel : files) {
    bool known = false;
    auto errs = CheckFile(rel, known);
    ++report.filesChecked;
    if (!known) report.warnings.push_back(rel + ": no checker for this kind of file; not checked");
    report.errors.insert(report.errors.end(), errs.begin(), errs.end());
  }
  for (auto& [name, check] : AssetCheck::FolderChecks()) {
    auto errs = check(assetsRoot);
    report.errors.insert(report.errors.end(), errs.begin(), errs.end());
  }
  return report;
}

}  // namespace qm
