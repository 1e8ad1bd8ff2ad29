#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace quill {

class ModeButton;

// The challenge modes' buttons on the home screen, gathered once from under `holder`.
class ModeButtonManager : public qm::Component {
 public:
  static inline ModeButtonManager* Instance = nullptr;
  qm::ObjectRef<qm::GameObject> holder;
  std::vector<qm::ObjectRef<ModeButton>> buttons;

  void Awake() override;
  void OnDestroy() override;
  void SetUp();
  // Starts the highest open level of the mode.
  void OnSelected(int mode);
};

}  // namespace quill
