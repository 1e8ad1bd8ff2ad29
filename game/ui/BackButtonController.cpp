#include "game/ui/BackButtonController.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/reflect/Reflect.h"
#include "game/ui/Home.h"

namespace quill {
QM_FIELDS(BackButtonController, timeBetweenBack)
QM_METHODS(BackButtonController, Back, SetBack)

void BackButtonController::Awake() {
  if (!Instance) Instance = this;
  canBack = true;
}

void BackButtonController::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

// The panels close in real time, so the button keeps its pace while the game is paused.
void BackButtonController::Update() {
  if (canBack && timer <= 0) {
    if (qm::Input::backButtonDown()) {
      Back();
      timer = timeBetweenBack;
    }
  } else if (timer > 0) {
    timer -= qm::Time::unscaledDeltaTime;
  }
}

void BackButtonController::Register(IBack* item, bool overrideBack) {
  DropDead();
  if (!item || Contains(item)) return;
  stack.push_back({item, dynamic_cast<qm::Component*>(item)});
  canBack = false;
  // A pending re-enable from an earlier panel must not cut this one's rest short.
  CancelInvoke(&BackButtonController::SetBack);
  if (!overrideBack) Invoke(&BackButtonController::SetBack, 1.0f);
}

void BackButtonController::DropDead() {
  std::erase_if(stack, [](const Entry& e) { return !e.alive || !e.alive->gameObject->activeInHierarchy(); });
}

void BackButtonController::UnRegister(IBack* item) {
  DropDead();
  if (!stack.empty() && stack.back().item == item) stack.pop_back();
}

bool BackButtonController::Contains(const IBack* item) const {
  return std::any_of(stack.begin(), stack.end(), [&](const Entry& e) { return e.alive && e.item == item; });
}

IBack* BackButtonController::Top() const {
  for (auto it = stack.rbegin(); it != stack.rend(); ++it)
    if (it->alive) return it->item;
  return nullptr;
}

size_t BackButtonController::Count() const {
  return static_cast<size_t>(std::count_if(stack.begin(), stack.end(), [](const Entry& e) { return bool(e.alive); }));
}

// With nothing open the home screen answers (it offers to quit).
void BackButtonController::Back() {
  DropDead();
  if (stack.empty()) {
    if (Home::Instance) Home::Instance->OnBack();
    return;
  }
  IBack* top = stack.back().item;
  stack.pop_back();
  top->OnBack();
}

}  // namespace quill
