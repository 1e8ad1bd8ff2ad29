/*
 * Loads both balances at start, then handles each change in one order: update the field, notify
 * listeners, write to the store.
 */
#include "game/progress/CoinManager.h"

#include "engine/reflect/Reflect.h"
#include "game/progress/PrefInfo.h"

namespace quill {
QM_FIELDS(CoinManager, coinPanels, gemPanels)

void CoinManager::Start() {
  Instance = this;
  currentCoin = PrefInfo::GetCoin();
  currentGem = PrefInfo::GetGem();
  Notify();
}

void CoinManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void CoinManager::AddCoin(int amount) {
  // Widened before the addition, so 2147483647 + 1 reaches the clamp as 2147483648 instead of
  // overflowing int.
  currentCoin = PrefInfo::ClampBalance(int64_t{currentCoin} + amount);
  Notify();
  PrefInfo::SetCoin(currentCoin);
}

void CoinManager::UpdateCoin(int coin) {
  currentCoin = coin;
  Notify();
  PrefInfo::SetCoin(currentCoin);
}

void CoinManager::AddGem(int amount) {
  currentGem = PrefInfo::ClampBalance(int64_t{currentGem} + amount);
  Notify();
  PrefInfo::SetGem(currentGem);
}

void CoinManager::UpdateGem(int gem) {
  currentGem = gem;
  Notify();
  PrefInfo::SetGem(currentGem);
}

}  // namespace quill
