/*
 * Shows one shop item as locked, unlocked or in use, and reports a press to ShopPanel. SetUp
 * copies the item and looks up its state, from which ShowState picks the frame.
 */
#include "game/ui/ShopButton.h"

#include "engine/i18n/Localization.h"
#include "engine/reflect/Reflect.h"
#include "game/progress/PrefInfo.h"
#include "game/ui/ShopPanel.h"

namespace quill {
QM_FIELDS(ShopButton, nameText, panelImg, iconImg, lockSprite, unlockSprite, currentSprite)
QM_METHODS(ShopButton, OnSelected)

void ShopButton::SetUp(int itemId, int itemType, const Item& it) {
  id = itemId;
  type = itemType;
  item = it;
  isConsume = it.isConsume;
  // Must come before ShowState and the icon, which both depend on it.
  isUnlocked = PrefInfo::IsUnlocked(id, type);
  if (nameText) {
    nameText->font = qm::Localization::Default().CurrentFont();
    nameText->text = qm::Localization::Default().Get(item.name);
  }
  ShowState(isUnlocked && PrefInfo::GetCurrentSkin(type) == id);
  if (iconImg) iconImg->SetSprite(qm::Assets::Load<qm::Sprite>(isUnlocked ? item.icon : item.disableIcon));
}

// Being in use outranks being unlocked, and what is left counts as locked.
void ShopButton::ShowState(bool isCurrent) {
  if (panelImg) panelImg->SetSprite((isCurrent ? currentSprite : isUnlocked ? unlockSprite : lockSprite).get());
}

void ShopButton::OnSelected() {
  if (ShopPanel::Instane) ShopPanel::Instane->SetSelected(this);
}

}  // namespace quill
