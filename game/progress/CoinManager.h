#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/flow/Notification.h"

namespace quill {

// The coin balance in memory, written through to the store on every change. Counters on
// screen listen to `onUpdate`, which carries the balance as text.
class CoinManager : public qm::Component {
 public:
  static inline CoinManager* Instance = nullptr;
  static inline Notification<std::string> onUpdate;

  int currentCoin = 1000;  // replaced by the saved balance when the manager starts
  int currentGem = 0;
  std::vector<qm::ObjectRef<qm::GameObject>> coinPanels, gemPanels;

  void Start() override;
  void OnDestroy() override;

  int GetCoin() const { return currentCoin; }
  // A negative amount spends; callers that spend check the balance first.
  void AddCoin(int amount);
  void UpdateCoin(int coin);
  int GetGem() const { return currentGem; }
  void AddGem(int amount);
  void UpdateGem(int gem);
  void Show(int) {}
  void Hide(int) {}
  void ShowGem(int) {}
  void HideGem(int) {}

 private:
  void Notify() { onUpdate.Invoke(std::to_string(currentCoin)); }
};

}  // namespace quill
