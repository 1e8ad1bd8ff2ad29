#pragma once

namespace quill {

class LevelMap;
class NormalLevelMap;

// What a creature reads of the level it plays in: the game controller's mode, verdict and
// carried-item flags, and the map the level's pieces report to. Everything reads as "no level"
// (mode 0, undecided, no map) when the scene has no game controller.
class LevelContext {
 public:
  struct Items {
    bool isKey = false, isBanana = false, isTorch = false, isJewel = false, isScissor = false;
  };

  static LevelMap* SelectedMap();
  // The selected map when it is a normal-mode map.
  static NormalLevelMap* NormalMap();
  static int Mode();
  static bool IsLevelDone();
  // The normal map's current round is a treasure round.
  static bool IsTreasureRound();
  // The item the hero holds in this level, as the controller has it.
  static Items CarriedItems();
};

}  // namespace quill
