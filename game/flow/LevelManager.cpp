#include "game/flow/LevelManager.h"

#include "engine/core/Log.h"
#include "engine/reflect/Instantiate.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/Resources.h"
#include "game/flow/GameMode.h"
#include "game/flow/LevelCatalogue.h"
#include "game/flow/LevelMap.h"

namespace quill {
QM_FIELDS(LevelManager, totalLevels)

void LevelManager::Awake() {
  if (!Instance) Instance = this;
  if (totalLevels.empty()) totalLevels = LevelCatalogue::LoadShipped().levelCounts;
}

void LevelManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

int LevelManager::GetTotalLevel(int mode) const {
  if (mode < 0 || mode >= static_cast<int>(totalLevels.size())) return 0;
  return totalLevels[static_cast<size_t>(mode)];
}

std::string LevelManager::ResourcePath(int level, int mode) {
  return GameModeName(mode) + "/Level " + std::to_string(level);
}

bool LevelManager::SetUp(int level, int mode) {
  if (mode != currentMode || level != currentLevel || !selectedLevelMap) {
    const std::string path = ResourcePath(level, mode);
    qm::GameObject* original = qm::Resources::Load(path);
    if (!original) {
      qm::Log::Error("LevelManager: level " + path + " cannot be loaded");
      return false;
    }
    if (!original->GetComponent<LevelMap>()) {
      qm::Log::Error("LevelManager: level " + path + " has no LevelMap at its root");
      return false;
    }
    if (selectedLevelMap) qm::Destroy(selectedLevelMap->gameObject);
    // The copy is made asleep and its map hides the authored layout before anything wakes: a
    // mission's rounds must not all wake at once (their lava sounds, their emitters taking
    // drops) only to be hidden a moment later.
    const bool wasActive = original->activeSelf();
    original->SetActive(false);
    qm::GameObject* copy = qm::Instantiate(original, gameObject);
    original->SetActive(wasActive);
    selectedLevelMap = copy->GetComponent<LevelMap>();
    selectedLevelMap->Init();
    copy->SetActive(true);
  }
  currentLevel = level;
  currentMode = mode;
  selectedLevelMap->SetUp(level);
  selectedLevelMap->Show();
  return true;
}

}  // namespace quill
