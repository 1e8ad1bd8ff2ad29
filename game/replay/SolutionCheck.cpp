/*
 * Looks for faults in recorded solutions from two sides and returns them as lines of text, an
 * empty list meaning that none were found. CheckFile starts from one file and asks whether the
 * catalogue has its level and round; CheckAssets starts from the catalogue and asks whether each
 * round has its file. Both build paths through Solution::FilePath, so they agree on where a
 * solution belongs. ListFiles stands apart and only walks the folder.
 */
#include "game/replay/SolutionCheck.h"

#include <algorithm>
#include <filesystem>

#include "engine/reflect/AssetCheck.h"
#include "engine/reflect/Assets.h"
#include "game/flow/GameMode.h"
#include "game/flow/LevelCatalogue.h"
#include "game/replay/LevelStarter.h"
#include "game/replay/Solution.h"

namespace quill {
namespace fs = std::filesystem;

namespace {
constexpr const char* kFolder = "solutions";

// The value itself is not read; initialising it is what registers both checks, with no call needed
// from elsewhere.
const bool registered = [] {
  qm::AssetCheck::Register(kFolder, [](const std::string& rel) { return SolutionCheck::CheckFile(rel); });
  qm::AssetCheck::RegisterFolderCheck(kFolder, [](const std::string& root) { return SolutionCheck::CheckAssets(root); });
  return true;
}();
}  // namespace

std::vector<std::string> SolutionCheck::CheckFile(const std::string& rel) {
  std::vector<std::string> errors;
  std::optional<Solution> s = Solution::Read(qm::Assets::FullPath(rel), errors);
  // Only a leading full path is swapped for the relative one: "/x/assets/solutions/a.json: bad"
  // becomes "solutions/a.json: bad", in line with the messages added below.
  for (std::string& e : errors)
    if (e.rfind(qm::Assets::FullPath(rel), 0) == 0) e = rel + e.substr(qm::Assets::FullPath(rel).size());
  if (!s) return errors;
  const std::string expected = Solution::FilePath(s->level, s->round);
  if (rel != expected) errors.push_back(rel + ": holds " + s->level + " round " + std::to_string(s->round) + ", which belongs at " + expected);
  if (std::none_of(s->replays.begin(), s->replays.end(), [](const Solution::Replay& r) { return r.expect == Solution::Verdict::Win; }))
    errors.push_back(rel + ": /replays: no replay wins the round");
  int mode = 0, number = 0;
  std::string why;
  LevelStarter::ParseLevel(s->level, mode, number, why);
  std::vector<std::string> catalogueErrors;
  std::optional<LevelCatalogue> c = LevelCatalogue::Read(qm::Assets::FullPath(LevelCatalogue::File), catalogueErrors);
  if (!c) return errors;
  // A mode beyond the table counts as having no levels, so a level of it is reported as not in the
  // catalogue.
  const int count = mode < static_cast<int>(c->levelCounts.size()) ? c->levelCounts[static_cast<size_t>(mode)] : 0;
  // Levels count from 1 and rounds from 0: with missionRounds {3}, level 1 of mode 0 has rounds 0
  // to 2, so round 3 is reported. Comparing number with the table's size first keeps the index
  // from running past its end.
  if (number > count)
    errors.push_back(rel + ": /level: " + s->level + " is not in the catalogue");
  else if (mode == 0 && (number > static_cast<int>(c->missionRounds.size()) ||
                         s->round >= c->missionRounds[static_cast<size_t>(number - 1)]))
    errors.push_back(rel + ": /round: " + s->level + " has no round " + std::to_string(s->round));
  else if (mode != 0 && s->round != 0)
    errors.push_back(rel + ": /round: " + s->level + " is a challenge level, played as its one round 0");
  return errors;
}

std::vector<std::string> SolutionCheck::CheckAssets(const std::string& root) {
  std::vector<std::string> errors;
  std::vector<std::string> ignored;
  std::optional<LevelCatalogue> c = LevelCatalogue::Read(root + "/" + LevelCatalogue::File, ignored);
  if (!c) return errors;  // the catalogue's own check names what is wrong with it
  for (size_t m = 0; m < c->missionRounds.size(); ++m)
    for (int r = 0; r < c->missionRounds[m]; ++r) {
      const std::string rel = Solution::FilePath("Block/" + std::to_string(m + 1), r);
      std::error_code ec;
      if (!fs::is_regular_file(root + "/" + rel, ec)) errors.push_back(rel + ": missing: every shipped round needs a recorded solution");
    }
  // Mode 0 was covered round by round above, so this starts at 1. A count of 2 asks for levels 1
  // and 2, each at round 0.
  for (size_t m = 1; m < c->levelCounts.size(); ++m)
    for (int n = 1; n <= c->levelCounts[m]; ++n) {
      const std::string rel = Solution::FilePath(GameModeName(static_cast<int>(m)) + "/" + std::to_string(n), 0);
      std::error_code ec;
      if (!fs::is_regular_file(root + "/" + rel, ec)) errors.push_back(rel + ": missing: every shipped level needs a recorded solution");
    }
  return errors;
}

std::vector<std::string> SolutionCheck::ListFiles(const std::string& root) {
  std::vector<std::string> files;
  std::error_code ec;
  const fs::path dir = fs::path(root) / kFolder;
  if (!fs::is_directory(dir, ec)) return files;
  // An error while opening the folder or moving on ends the walk through ec, and the files found
  // so far are still returned.
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
    if (it->is_regular_file() && it->path().extension() == ".json") files.push_back(fs::relative(it->path(), root).generic_string());
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace quill
