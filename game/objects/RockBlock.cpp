/*
 * Switches a rigidbody between Kinematic and Dynamic by its height under the camera. Start holds
 * the body still and begins DoWake; Update does nothing until that routine has set isActive, or
 * while cam or rb is null.
 */
#include "game/objects/RockBlock.h"

#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/Reflect.h"
#include "game/fx/CameraShake.h"

namespace quill {
QM_TYPE(RockBlock)

void RockBlock::Awake() { rb = GetComponent<qm::Rigidbody2D>(); }

void RockBlock::Start() {
  if (rb) rb->bodyType = qm::RigidbodyType2D::Kinematic;
  if (CameraShake* shake = CameraShake::Instance) cam = shake->_transform.get();
  StartCoroutine(DoWake());
}

qm::Routine RockBlock::DoWake() {
  co_await qm::WaitForSeconds(0.01f);
  isActive = true;
}

void RockBlock::Update() {
  if (!isActive || !cam || !rb) return;
  const float below = cam->localPosition.y - rb->position().y;
  // With the camera at 12, a block at 6 is frozen, one at 8 is freed, and one at exactly 7 stays
  // as it is.
  if (rb->bodyType == qm::RigidbodyType2D::Dynamic && below > FreezeBelow) {
    rb->bodyType = qm::RigidbodyType2D::Kinematic;
    rb->SetVelocity({0, 0});
    rb->SetAngularVelocity(0);
  } else if (rb->bodyType == qm::RigidbodyType2D::Kinematic && below < FreezeBelow) {
    rb->bodyType = qm::RigidbodyType2D::Dynamic;
  }
}

}  // namespace quill
