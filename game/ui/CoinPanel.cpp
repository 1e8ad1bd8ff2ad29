#include "game/ui/CoinPanel.h"

#include "engine/reflect/Reflect.h"
#include "game/progress/CoinManager.h"

namespace quill {
QM_FIELDS(CoinPanel, coinText)

void CoinPanel::Start() {
  listener = CoinManager::onUpdate.Add([this](const std::string& balance) { Show(balance); });
  if (CoinManager::Instance) Show(std::to_string(CoinManager::Instance->currentCoin));
}

void CoinPanel::OnDestroy() { CoinManager::onUpdate.Remove(listener); }

}  // namespace quill
