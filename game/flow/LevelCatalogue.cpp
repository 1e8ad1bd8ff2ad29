/*
 * Reads the catalogue of missions and level counts and checks it against the level files. Read is
 * the one parser: LoadShipped uses it for play, the registered data check uses it for a single
 * file, and CheckAssets builds on it to compare the counts with the folders. Problems are gathered
 * as text in an errors list, so one pass can report several.
 */
#include "game/flow/LevelCatalogue.h"

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/reflect/AssetCheck.h"
#include "engine/reflect/Assets.h"
#include "engine/reflect/JsonText.h"
#include "game/flow/GameMode.h"

namespace quill {
namespace fs = std::filesystem;

namespace {
// Level numbers start at 1: mode 1, level 4 gives "levels/Pipe/Level 4.json".
// LevelManager::ResourcePath builds the same name without the folder and the extension, so the two
// must change together.
std::string LevelFile(int mode, int n) { return "levels/" + GameModeName(mode) + "/Level " + std::to_string(n) + ".json"; }

std::optional<qm::Json> ReadJson(const std::string& fullPath, const std::string& label, std::vector<std::string>& errors) {
  qm::Json doc;
  std::string error;
  if (!qm::JsonText::Load(fullPath, label, doc, error)) {
    errors.push_back(error);
    return std::nullopt;
  }
  return doc;
}

// The number of rounds a mission file lays out: the children of its root's first child, when
// that child is written out in the file itself.
std::optional<size_t> RoundsInFile(const qm::Json& level) {
  // No value means the file cannot tell, which is different from 0: CheckAssets then skips the
  // comparison.
  if (!level.is_object() || !level.contains("children") || !level["children"].is_array() || level["children"].empty())
    return std::nullopt;
  const qm::Json& layout = level["children"][0];
  // A prefab reference keeps its children in another file, so a count taken here could be wrong.
  if (!layout.is_object() || layout.contains("prefab")) return std::nullopt;
  // A layout written out without children is a real zero, and CheckAssets reports it, since an
  // entry is at least 1.
  if (!layout.contains("children")) return 0;
  return layout["children"].is_array() ? std::optional<size_t>(layout["children"].size()) : std::nullopt;
}

// The variable exists for its initialiser, which registers both checks without a call from
// elsewhere.
const bool registered = [] {
  qm::AssetCheck::Register("data", [](const std::string& rel) {
    std::vector<std::string> errors;
    if (rel != LevelCatalogue::File) {
      errors.push_back(rel + ": not a data file the game reads (only " + std::string(LevelCatalogue::File) + ")");
      return errors;
    }
    LevelCatalogue::Read(qm::Assets::FullPath(rel), errors);
    return errors;
  });
  qm::AssetCheck::RegisterFolderCheck("catalogue", [](const std::string& root) { return LevelCatalogue::CheckAssets(root); });
  return true;
}();
}  // namespace

std::optional<LevelCatalogue> LevelCatalogue::Read(const std::string& fullPath, std::vector<std::string>& errors) {
  const std::string label = File;
  auto doc = ReadJson(fullPath, label, errors);
  if (!doc) return std::nullopt;
  // The list may already hold the caller's messages, so success means that it has not grown: 2
  // entries before and 2 after is a good read.
  const size_t before = errors.size();
  LevelCatalogue c;
  if (!doc->is_object()) {
    errors.push_back(label + ": expected an object with \"missionRounds\" and \"levelCounts\"");
    return std::nullopt;
  }
  for (auto& [key, _] : doc->items())
    if (key != "missionRounds" && key != "levelCounts") errors.push_back(label + ": /" + key + ": unknown field");
  const qm::Json* rounds = doc->contains("missionRounds") ? &(*doc)["missionRounds"] : nullptr;
  if (!rounds || !rounds->is_array()) {
    errors.push_back(label + ": /missionRounds: expected a list of round counts");
  } else {
    for (size_t i = 0; i < rounds->size(); ++i) {
      const qm::Json& r = (*rounds)[i];
      // The type test comes first, so get<int> is not asked to convert text. A bad entry is left
      // out and shifts the later ones, but its error makes Read return nothing in the end.
      if (!r.is_number_integer() || r.get<int>() < 1)
        errors.push_back(label + ": /missionRounds/" + std::to_string(i) + ": expected a whole number of rounds, 1 or more");
      else
        c.missionRounds.push_back(r.get<int>());
    }
  }
  const qm::Json* counts = doc->contains("levelCounts") ? &(*doc)["levelCounts"] : nullptr;
  if (!counts || !counts->is_object()) {
    errors.push_back(label + ": /levelCounts: expected an object of level counts by mode name");
  } else {
    for (auto& [key, _] : counts->items()) {
      bool known = false;
      for (int m = 0; m < GameModeCount; ++m) known = known || key == GameModeName(m);
      if (!known) errors.push_back(label + ": /levelCounts/" + key + ": not a mode name");
    }
    // The loop above finds names that do not belong; this one finds missing or bad counts. It goes
    // by mode number and adds one entry each time, a 0 for a bad one, so that levelCounts can be
    // indexed by mode whatever the order in the file.
    for (int m = 0; m < GameModeCount; ++m) {
      const std::string name = GameModeName(m);
      if (!counts->contains(name) || !(*counts)[name].is_number_integer() || (*counts)[name].get<int>() < 0) {
        errors.push_back(label + ": /levelCounts/" + name + ": expected a whole number of levels, 0 or more");
        c.levelCounts.push_back(0);
      } else {
        c.levelCounts.push_back((*counts)[name].get<int>());
      }
    }
  }
  if (errors.size() != before) return std::nullopt;
  return c;
}

LevelCatalogue LevelCatalogue::LoadShipped() {
  std::vector<std::string> errors;
  if (auto c = Read(qm::Assets::FullPath(File), errors)) return *c;
  for (auto& e : errors) qm::Log::Error("catalogue: " + e);
  LevelCatalogue empty;
  // One zero per mode keeps indexing by mode valid, and every mode then simply has no levels.
  empty.levelCounts.assign(GameModeCount, 0);
  return empty;
}

// Rounds {3, 2, 4} become {0, 0, 3}, {0, 1, 2} and {0, 2, 4}: the mission index counts from 0 and
// the round count comes last.
std::vector<MissionInfo> LevelCatalogue::Missions() const {
  std::vector<MissionInfo> out;
  for (size_t i = 0; i < missionRounds.size(); ++i)
    out.push_back({0, static_cast<int32_t>(i), static_cast<int32_t>(missionRounds[i])});
  return out;
}

std::vector<std::string> LevelCatalogue::CheckAssets(const std::string& assetsRoot) {
  std::vector<std::string> errors;
  auto c = Read((fs::path(assetsRoot) / File).string(), errors);
  if (!c) return errors;
  const std::string label = File;
  // Each number from 1 to the count needs its file; files beyond the count are not reported.
  for (int m = 0; m < GameModeCount; ++m)
    for (int n = 1; n <= c->levelCounts[static_cast<size_t>(m)]; ++n)
      if (std::error_code ec; !fs::is_regular_file(fs::path(assetsRoot) / LevelFile(m, n), ec))
        errors.push_back(label + ": /levelCounts/" + GameModeName(m) + ": counts " + std::to_string(n) +
                         " levels but " + LevelFile(m, n) + " does not exist");
  const int normal = c->levelCounts[0];
  if (static_cast<size_t>(normal) != c->missionRounds.size())
    errors.push_back(label + ": /missionRounds: lists " + std::to_string(c->missionRounds.size()) +
                     " missions but /levelCounts/Block counts " + std::to_string(normal));
  // The two lengths may differ, which has just been reported, so the loop stops at the shorter
  // one.
  for (size_t i = 0; i < c->missionRounds.size() && i < static_cast<size_t>(normal); ++i) {
    const std::string rel = LevelFile(0, static_cast<int>(i) + 1);
    std::vector<std::string> ignored;
    auto level = ReadJson((fs::path(assetsRoot) / rel).string(), rel, ignored);
    if (!level) continue;  // a missing or broken level file is reported above or by its own check
    auto rounds = RoundsInFile(*level);
    // An entry of 3 against a file with 2 rounds is an error; an unknown count passes.
    if (rounds && *rounds != static_cast<size_t>(c->missionRounds[i]))
      errors.push_back(label + ": /missionRounds/" + std::to_string(i) + ": says " + std::to_string(c->missionRounds[i]) +
                       " rounds but " + rel + " lays out " + std::to_string(*rounds));
  }
  return errors;
}

}  // namespace quill
