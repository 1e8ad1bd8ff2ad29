#include "game/modes/HandTut.h"

#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"

namespace quill {
QM_TYPE(HandTut)

void HandTut::Start() {
  Instance = this;
  Hide();
}

void HandTut::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void HandTut::SetUp(qm::Vec3 pos) {
  transform->localPosition = pos;
  gameObject->SetActive(true);
}

void HandTut::Hide() { gameObject->SetActive(false); }

}  // namespace quill
