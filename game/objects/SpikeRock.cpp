#include "game/objects/SpikeRock.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/ParticleSystem.h"
#include "game/objects/TrapSight.h"

namespace quill {
QM_FIELDS(SpikeRock, mask, offset, ps1, ps2, ps3)

namespace {
constexpr float AngleStep = qm::Mathf::PI / 10;
}  // namespace

void SpikeRock::Start() {
  if (transform->childCount() > 0) _transform = transform->GetChild(0);
  position = transform->localPosition;
  vec = transform->right();
  wobble = StartCoroutine(DoWobble());
  if (ps1) ps1->Play();
}

qm::Routine SpikeRock::DoWobble() {
  for (float a = 0;; a += AngleStep) {
    if (_transform) _transform->localRotation += 0.4f * std::cos(a);
    co_await qm::NextFrame();
  }
}

void SpikeRock::Update() {
  if (!isActive) return;
  if (TrapSight::Watch(qm::Vec2(transform->position()), vec, offset, mask,
                       {"Hero", "Princess", "Spider", "Goblin", "Niffle", "Medusa"})) {
    isActive = false;
    StartCoroutine(DoCollapse());
  }
}

qm::Routine SpikeRock::DoCollapse() {
  // The shaking takes over from the idle tremble: the rock is about to fall and must not be
  // turned by two hands at once once the physics has it.
  StopCoroutine(wobble);
  if (ps1) ps1->Stop();
  if (ps2) ps2->Play();
  for (int i = 0; i < ShakeFrames; ++i) {
    if (_transform) _transform->localRotation += 2 * std::cos(static_cast<float>(i) * AngleStep);
    co_await qm::NextFrame();
  }
  if (ps3) ps3->Play();
  if (!_transform) co_return;
  if (auto* body = _transform->gameObject->GetComponent<qm::Rigidbody2D>()) {
    body->bodyType = qm::RigidbodyType2D::Dynamic;
    body->WakeUp();
  }
}

}  // namespace quill
