#include "game/ui/PanelManager.h"

#include "engine/core/Log.h"
#include "engine/reflect/Reflect.h"
#include "game/ui/Panel.h"

namespace quill {
QM_FIELDS(PanelManager, panels)

// Awake rather than Start: the managers look panels up through their `Instance` from their
// own first frame on, and the panels themselves start hidden.
void PanelManager::Awake() {
  Instance = this;
  for (auto& p : panels)
    if (p) p->Init();
  for (int i = 0; i < gameObject->childCount(); ++i) {
    qm::GameObject* child = gameObject->GetChild(i);
    Panel* panel = child->GetComponent<Panel>();
    if (!panel) {
      qm::Log::Error("PanelManager: '" + child->name + "' has no panel to prepare");
      continue;
    }
    bool isListed = false;
    for (auto& p : panels) isListed = isListed || p.get() == panel;
    if (isListed) continue;
    panels.push_back(panel);
    panel->Init();
  }
}

void PanelManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

Panel* PanelManager::GetPanel(int index) const {
  if (index < 0 || index >= static_cast<int>(panels.size())) return nullptr;
  return panels[static_cast<size_t>(index)].get();
}

}  // namespace quill
