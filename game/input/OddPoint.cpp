#include "game/input/OddPoint.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/Reflect.h"

namespace quill {
QM_FIELDS(OddPoint, other)

// A found spot lights its marker (its first child), and so does its partner.
void OddPoint::OnSelect() {
  for (OddPoint* p : {this, other.get()}) {
    if (!p) continue;
    p->isSelected = true;
    if (p->gameObject->childCount() > 0) p->gameObject->GetChild(0)->SetActive(true);
  }
}

}  // namespace quill
