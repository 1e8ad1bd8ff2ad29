/*
 * Combines the enabled groups from an object up to its root, afresh on each call, with nothing
 * cached.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/Reflect.h"

namespace qm {

QM_FIELDS(CanvasGroup, alpha, interactable, blocksRaycasts)

CanvasGroup::Effective CanvasGroup::For(const GameObject* go) {
  Effective e;
  for (; go; go = go->parent())
    for (CanvasGroup* g : go->GetComponents<CanvasGroup>()) {
      if (!g->enabled()) continue;
      // Two nested groups at 0.5 give 0.25.
      e.alpha *= g->alpha;
      e.interactable = e.interactable && g->interactable;
      e.blocksRaycasts = e.blocksRaycasts && g->blocksRaycasts;
    }
  return e;
}

}  // namespace qm
