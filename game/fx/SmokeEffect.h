#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/ParticleSystem.h"
#include "game/fx/EffectAbstract.h"

namespace quill {

// A puff that is simply restarted wherever it is asked for next: it never marks itself taken,
// so its pool always hands out the same copy. Started with a sprite, it takes the sprite's
// place and outline (a wall crumbling, a door burning) and the shards below it break the
// sprite's own picture.
class SmokeEffect : public EffectAbstract {
 public:
  qm::ObjectRef<qm::ParticleSystem> ps;
  std::vector<qm::ObjectRef<qm::ParticleSystem>> otherPS;

  using EffectAbstract::Active;
  void Active(qm::Transform* parent) override;
  void Active(qm::SpriteRenderer* sr) override;
  void Active(qm::Vec3 pos) override;
  bool IsUsing() const override { return ps && ps->isPlaying(); }

 private:
  void Restart();
};

}  // namespace quill
