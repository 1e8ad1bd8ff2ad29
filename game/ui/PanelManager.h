#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace quill {

class Panel;

// Prepares every panel of the game once, when the game scene starts: the listed ones, then
// each child's. Panels are found through their own `Instance` afterwards.
class PanelManager : public qm::Component {
 public:
  static inline PanelManager* Instance = nullptr;
  std::vector<qm::ObjectRef<Panel>> panels;

  void Awake() override;
  void OnDestroy() override;
  Panel* GetPanel(int index) const;
};

}  // namespace quill
