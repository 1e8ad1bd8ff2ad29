#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/reflect/Assets.h"

namespace quill {

class Character;

// A jaw trap lying open on the floor. The first living creature to step in snaps it shut and
// dies in it, at once; after that it stays closed.
class BearTrap : public qm::Component {
 public:
  qm::Transform* t1 = nullptr;  // child 1: one jaw
  qm::Transform* t2 = nullptr;  // child 2: the other
  qm::AssetRef<qm::AudioClip> clip;  // the snap
  bool isActivated = false;

  static constexpr float JawStep = 10;   // degrees a frame
  static constexpr float JawShut = 70;   // degrees of the first jaw when closed

  void Start() override;
  void OnTriggerEnter2D(qm::Collider2D* other) override;

 private:
  qm::Routine DoSnap(qm::ObjectRef<Character> victim);
};

}  // namespace quill
