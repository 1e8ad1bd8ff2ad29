#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/flow/IOnActivated.h"

namespace quill {

// A row of spikes standing out of the floor (each child a spike that cuts like a saw). They
// sink into the floor when retracted and stand up again when cleared; a switch does one, then
// the other.
class SpikeTrap2 : public qm::Component, public IOnActivated {
 public:
  std::vector<qm::Transform*> spikes;  // its children, taken at start

  static constexpr float Sunk = -2;    // local height of a retracted spike
  static constexpr float Ease = 0.3f;  // of the way left, each frame
  static constexpr float Close = 0.02f;

  void Start() override;
  // Sinks the spikes.
  void Deactive();
  // Every spike standing again.
  void Clear();
  // A switch: retracts standing spikes, raises sunk ones.
  void OnActive() override;
  bool IsRetracted() const { return isRetracted; }

 private:
  qm::Routine DoSink();
  void TakeSpikes();
  bool isRetracted = false;
  qm::Coroutine sinking;
};

}  // namespace quill
