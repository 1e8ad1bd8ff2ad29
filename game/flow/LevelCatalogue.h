#pragma once
#include <optional>
#include <string>
#include <vector>

#include "game/flow/MissionInfo.h"

namespace quill {

// The shipped catalogue, assets/data/catalogue.json: the normal mode's missions (the number of
// rounds of each, in mission order) and the number of levels of every mode, by mode name:
//   {"missionRounds": [3, 2, 4],
//    "levelCounts": {"Block": 3, "Pipe": 0, "Tower": 0, "Goblin": 0, "Sword": 0, "IQ": 0}}
class LevelCatalogue {
 public:
  static constexpr const char* File = "data/catalogue.json";

  std::vector<int> missionRounds;
  std::vector<int> levelCounts;  // indexed by mode, one per mode

  // The catalogue at `fullPath`, or nothing with the reasons in `errors`.
  static std::optional<LevelCatalogue> Read(const std::string& fullPath, std::vector<std::string>& errors);
  // The game's own catalogue under the assets folder (an empty one, logged, if unreadable).
  static LevelCatalogue LoadShipped();
  // The authored mission list the controller flattens.
  std::vector<MissionInfo> Missions() const;

  // Everything wrong with the catalogue under `assetsRoot`: unreadable fields, a count that
  // names a level file that is missing, a normal-mode count that does not match the missions,
  // a mission file whose rounds differ from its entry.
  static std::vector<std::string> CheckAssets(const std::string& assetsRoot);
};

}  // namespace quill
