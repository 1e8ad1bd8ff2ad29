#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace quill {

class LevelMap;

// Owns the one level object on screen: loads it by mode and number from the packaged levels,
// instantiated once and reused when the same level is set up again (a retry).
class LevelManager : public qm::Component {
 public:
  static inline LevelManager* Instance = nullptr;
  qm::ObjectRef<LevelMap> selectedLevelMap;
  int currentLevel = 0;
  int currentMode = -1;  // so that the first load always instantiates
  std::vector<int> totalLevels;  // levels (missions in mode 0) of each mode; the catalogue's when not authored
  bool isInit = false;

  void Awake() override;
  void OnDestroy() override;

  int GetTotalLevel(int mode) const;
  void Init() { isInit = true; }
  // False (with a log line) when the level cannot be loaded; nothing on screen changes then.
  bool SetUp(int level, int mode);

  // "Block/Level 12".
  static std::string ResourcePath(int level, int mode);
};

}  // namespace quill
