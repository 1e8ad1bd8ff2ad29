#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/reflect/Assets.h"

namespace quill {

class Animator;

// The paper plane waiting at the foot of a tower. When the treasure chest comes down onto it
// the plane springs open and every block still standing goes: the tower is over.
class Plane : public qm::Component {
 public:
  qm::ObjectRef<Animator> ani;
  qm::AssetRef<qm::AudioClip> openSFX;
  bool isActive = false;  // the chest has landed

  void OnTriggerEnter2D(qm::Collider2D* other) override;
};

}  // namespace quill
