#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/ParticleSystem.h"
#include "game/fx/EffectAbstract.h"
#include "game/fx/SpriteShards.h"

namespace quill {

// A one-off burst at a point (a puff with debris): taken from its pool while it plays, and
// back in the pool (hidden) once every one of its particles has died.
class SmokeEffect2 : public EffectAbstract {
 public:
  qm::ObjectRef<qm::ParticleSystem> ps;
  std::vector<qm::ObjectRef<qm::ParticleSystem>> debris;

  using EffectAbstract::Active;
  void Active(qm::Vec3 pos) override;
  void Active(qm::Vec3, qm::Color) override {}
  bool IsUsing() const override { return isUsing; }
  void DonePlay();

  void LateUpdate() override;

 private:
  bool IsPlaying() const;
};

}  // namespace quill
