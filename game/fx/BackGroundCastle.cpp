/*
 * Picks a backdrop sprite once, on waking. The theme name comes from the enclosing round's
 * picture, or from the selected map's when the round has none, and a non-empty override replaces
 * either. The name is then published in bgName and mapped to an index into bgSprites. The level
 * must already be selected and this object parented under its round, since nothing is looked up
 * again later.
 */
#include "game/fx/BackGroundCastle.h"

#include <filesystem>

#include "engine/reflect/Reflect.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelManager.h"
#include "game/flow/NormalLevelMap.h"
#include "game/modes/WaterLevelMap.h"

namespace quill {

QM_FIELDS(BackGroundCastle, bgSprites, sr, overrideBG)

namespace {
// A backdrop's theme is its picture's file name: "art/forest.svg" is "forest".
std::string ThemeOf(const qm::AssetRef<qm::Sprite>& sprite) {
  return sprite ? std::filesystem::path(sprite.Path()).stem().string() : "";
}
}  // namespace

int BackGroundCastle::SpriteIndexFor(const std::string& theme) {
  if (theme == "forest") return 0;
  if (theme == "castle") return 1;
  if (theme == "castle2" || theme == "desert1" || theme == "desert2") return 2;
  if (theme == "cold") return 3;
  return -1;
}

void BackGroundCastle::Awake() {
  Instance = this;
  if (!sr) sr = GetComponent<qm::SpriteRenderer>();
  GameController* game = GameController::Instance;
  LevelMap* selected = game && game->levelManager ? game->levelManager->selectedLevelMap.get() : nullptr;
  auto* normal = dynamic_cast<NormalLevelMap*>(selected);
  if (!normal) return;
  WaterLevelMap* round = GetComponentInParent<WaterLevelMap>();
  std::string theme = round && round->bgSprite ? ThemeOf(round->bgSprite) : ThemeOf(normal->bgSprite);
  if (!overrideBG.empty()) theme = overrideBG;
  bgName = theme;
  const int index = SpriteIndexFor(theme);
  // An unknown theme gives -1 and keeps the authored sprite, yet bgName still holds its name.
  if (sr && index >= 0 && index < static_cast<int>(bgSprites.size())) sr->sprite = bgSprites[static_cast<size_t>(index)];
}

void BackGroundCastle::OnDestroy() {
  // A newer backdrop may have taken over Instance already, so only the current holder clears it.
  if (Instance == this) Instance = nullptr;
}

}  // namespace quill
