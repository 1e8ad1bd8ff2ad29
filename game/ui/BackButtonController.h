#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/ui/IBack.h"

namespace quill {

// The device back button (Escape on desktop): each press closes the most recently opened
// panel. Right after a panel opens the button rests for a second, so a press meant for the
// screen below does not close the new one; presses closer than `timeBetweenBack` count once.
class BackButtonController : public qm::Component {
 public:
  static inline BackButtonController* Instance = nullptr;
  bool canBack = true;
  float timeBetweenBack = 0.5f;
  float timer = 0;

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

  // With `overrideBack` the button stays off until someone sets `canBack` again.
  void Register(IBack* item, bool overrideBack);
  // Only the top item leaves; anything below stays where it is.
  void UnRegister(IBack* item);
  void SetBack() { canBack = true; }
  void Back();

  bool Contains(const IBack* item) const;
  IBack* Top() const;
  size_t Count() const;

 private:
  // Items are components. One destroyed, or hidden without leaving (the HUD goes while a
  // result screen sits above it), is dropped rather than answering a press.
  struct Entry {
    IBack* item;
    qm::ObjectRef<qm::Component> alive;
  };
  void DropDead();
  std::vector<Entry> stack;
};

}  // namespace quill
