/*
 * Draws one level tile in its locked, passed or next state and passes a tap on to the grid that
 * owns its mode. SetUp fixes the state, which Select and Update then read.
 */
#include "game/ui/LevelButton.h"

#include <cmath>
#include <numbers>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/i18n/Localization.h"
#include "engine/reflect/Reflect.h"
#include "game/ui/LevelChallengePanel.h"
#include "game/ui/MessagePanel.h"
#include "game/ui/SelectLevelPanel.h"

namespace quill {
QM_FIELDS(LevelButton, levelText, panelImg, lockedSprite, unlockedSprite, currentSprite, passedColor, currentColor,
          lockColor, frameSprites)
QM_METHODS(LevelButton, Select)

void LevelButton::SetUp(int lv, int md, bool selected, bool isUnlocked) {
  level = lv;
  mode = md;
  isSelected = selected;
  isLocked = !isUnlocked;
  if (levelText) {
    levelText->text = std::to_string(level + 1);
    // Selected is tested before unlocked, here and for the sprite, so the next level's look wins.
    levelText->color = selected ? currentColor : isUnlocked ? passedColor : lockColor;
  }
  if (panelImg) panelImg->SetSprite((selected ? currentSprite : isUnlocked ? unlockedSprite : lockedSprite).get());
  // Tiles are reused from page to page, so a tile that was pulsing must return to its plain size.
  transform->localScale = {1, 1, 1};
  a = 0;
}

void LevelButton::Select() {
  if (isLocked) {
    if (MessagePanel::Instance)
      MessagePanel::Instance->SetUp(qm::Localization::Default().Get("/Message/KeepPlayingText"), "MESSAGE", false);
    return;
  }
  if (mode == 0) {
    if (SelectLevelPanel::Instance) SelectLevelPanel::Instance->OnSelected(this);
  } else if (LevelChallengePanel::Instance) {
    LevelChallengePanel::Instance->OnSelected(this);
  }
}

void LevelButton::Update() {
  if (!isSelected) return;
  // The scale swings between about 0.92 and 1.08. The phase moves by a fixed step per update, so
  // one pulse takes 60 updates whatever their length.
  const float s = 1 + std::sin(a) / 13;
  transform->localScale = {s, s, 1};
  a += std::numbers::pi_v<float> / 30;
  if (frameSprites.empty() || !panelImg) return;
  panelImg->SetSprite(frameSprites[static_cast<size_t>(frame) % frameSprites.size()].get());
  // Unscaled time keeps the frame animation running, one picture about every 0.08 seconds, even
  // when game time is stopped.
  speedTimer += qm::Time::unscaledDeltaTime;
  if (speedTimer >= 0.08f) {
    speedTimer = 0;
    ++frame;
  }
}

}  // namespace quill
