/*
 * Keeps a coin counter's text in step with the balance and pops its icon on each change seen on
 * screen. Start subscribes to the coin manager and OnDestroy unsubscribes, since the listener
 * holds this object. UpdateCoin sets the text and restarts DoPop.
 */
#include "game/ui/CoinPanel.h"

#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/reflect/Reflect.h"
#include "game/progress/CoinManager.h"

namespace quill {
QM_FIELDS(CoinPanel, coinText, coinTransform, isPersistant)

void CoinPanel::Start() {
  listener = CoinManager::onUpdate.Add([this](const std::string& balance) { UpdateCoin(balance); });
  if (CoinManager::Instance && coinText) coinText->text = std::to_string(CoinManager::Instance->currentCoin);
}

// A pop cut short by the screen closing would leave the coin swollen.
void CoinPanel::OnDisable() {
  pop = {};
  SetIconScale(1);
}

void CoinPanel::OnDestroy() { CoinManager::onUpdate.Remove(listener); }

void CoinPanel::Show() {
  if (!isPersistant) gameObject->SetActive(true);
}

void CoinPanel::Hide() {
  if (!isPersistant) gameObject->SetActive(false);
}

void CoinPanel::UpdateCoin(const std::string& balance) {
  if (coinText) coinText->text = balance;
  // A hidden counter still takes the new text but skips the pop.
  if (!gameObject->activeInHierarchy()) return;
  if (pop) StopCoroutine(pop);
  pop = StartCoroutine(DoPop());
}

void CoinPanel::SetIconScale(float s) {
  if (coinTransform) coinTransform->localScale = {s, s, s};
}

qm::Routine CoinPanel::DoPop() {
  constexpr float pi = std::numbers::pi_v<float>;
  float angle = pi / 4;
  while (angle < 3 * pi / 4) {
    // The angle runs from 45 degrees in steps of 18, so the first scale is sin 63 + 0.34, about
    // 1.23, and the peak about 1.33.
    angle += pi / 10;
    SetIconScale(std::sin(angle) + 0.34f);
    co_await qm::NextFrame();
  }
  SetIconScale(1);
  pop = {};
}

}  // namespace quill
