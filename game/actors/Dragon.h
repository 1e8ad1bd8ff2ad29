#pragma once
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/reflect/Assets.h"

namespace qm {
class AudioSource;
class ParticleSystem;
class SkeletonAnimation;
}  // namespace qm

namespace quill {

// A dragon breathes fire in a fixed rhythm: a pause, a blast, a pause, for ever. What the
// flames reach is the flame's own business (DragonFire).
class Dragon : public qm::Component {
 public:
  using Clip = qm::AssetRef<qm::AudioClip>;

  // Authored.
  float fireTime = 3;  // one blast; 10 or more breathes on without a sound
  float waitTime = 1;  // the pause between blasts
  std::string stopAni, fireAni, idleAni, startFireAni;
  Clip flameStart, flameLoop, flameOff;

  // Found under the dragon when it starts.
  qm::ObjectRef<qm::ParticleSystem> firePS;
  qm::ObjectRef<qm::SkeletonAnimation> ani;
  qm::ObjectRef<qm::AudioSource> audio;

  float timer = 0, waitTimer = 0;

  static constexpr float SilentFrom = 10;
  static constexpr float LoopAfter = 0.38f;

  void Start() override;
  void Update() override;

 private:
  bool IsHeard() const;
  qm::Routine DoFlameLoop();
};

}  // namespace quill
