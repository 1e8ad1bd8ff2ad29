/*
 * Swaps the scene's backdrop picture by sprite, number or mode. The number and mode forms check
 * their index and then go through the sprite form, which keeps shownSprite and the renderer in
 * step.
 */
#include "game/fx/BackGroundManager.h"

#include "engine/reflect/Reflect.h"

namespace quill {

QM_FIELDS(BackGroundManager, backGroundImg, bgSprites, modeSprites)

void BackGroundManager::Awake() {
  if (!Instance) Instance = this;
  if (!backGroundImg) backGroundImg = GetComponent<qm::SpriteRenderer>();
  if (backGroundImg) shownSprite = backGroundImg->sprite;
}

void BackGroundManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void BackGroundManager::Set(const qm::AssetRef<qm::Sprite>& sprite) {
  shownSprite = sprite;
  if (backGroundImg) backGroundImg->sprite = sprite;
}

void BackGroundManager::Set(GameMode mode) {
  // The unsigned cast turns a negative mode into a huge index, so one comparison rejects both
  // ends.
  const auto i = static_cast<size_t>(mode);
  if (i >= modeSprites.size() || !modeSprites[i]) return;
  Set(modeSprites[i]);
}

void BackGroundManager::Set(int id) {
  if (id < 0 || id >= static_cast<int>(bgSprites.size())) return;
  Set(bgSprites[static_cast<size_t>(id)]);
}

}  // namespace quill
