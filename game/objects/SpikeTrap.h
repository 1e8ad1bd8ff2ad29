#pragma once
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/reflect/Assets.h"
#include "game/flow/IOnActivated.h"

namespace quill {

// A spiked stone block: whatever creature walks into its spikes dies. A switch can drop it by
// `height`, onto whatever stands below.
class SpikeTrap : public qm::Component, public IOnActivated {
 public:
  qm::Transform* t = nullptr;
  float height = 1;
  std::vector<qm::AssetRef<qm::AudioClip>> clips;  // the drop

  static constexpr float DropStep = 0.12f;  // units a frame
  static constexpr float Close = 0.02f;

  void Start() override;
  void OnTriggerEnter2D(qm::Collider2D* other) override;
  void OnActive() override { Shut(); }
  void Shut();

 private:
  qm::Routine DoDrop(qm::Vec3 target);
};

}  // namespace quill
