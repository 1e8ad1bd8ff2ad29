/*
 * Decides whether a prize can be paid out and pays it, as coins or as an unlocked skin.
 */
#include "game/ui/PrizeInfo.h"

#include "engine/reflect/Reflect.h"
#include "game/progress/CoinManager.h"
#include "game/objects/ItemList.h"
#include "game/progress/PrefInfo.h"

namespace quill {
QM_ENUM(PrizeType, Cash, Hat, Skin, Armor, Medkit)
QM_STRUCT(PrizeInfo, type, id, icon)

bool PrizeInfo::CanGrant() const {
  switch (type) {
    case PrizeType::Cash: return id > 0 && CoinManager::Instance;
    case PrizeType::Skin: return ItemList::Shipped().Get(id, 0) && !PrefInfo::IsUnlocked(id, 0);
    default: return false;
  }
}

bool PrizeInfo::Grant() const {
  if (!CanGrant()) return false;
  // CanGrant lets only Cash and Skin through, so the else branch is a skin.
  if (type == PrizeType::Cash)
    CoinManager::Instance->AddCoin(id);
  else
    PrefInfo::SetUnlocked(id, true, 0);
  return true;
}

}  // namespace quill
