#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace qm {
class CircleCollider2D;
class SpriteRenderer;
}

namespace quill {

class FrostCloud;

// One grain of a frost cloud. Touching a character freezes it (the character decides) and
// makes the whole cloud melt away.
class FrostParticle : public qm::Component {
 public:
  qm::ObjectRef<FrostCloud> frostCloud;
  qm::ObjectRef<qm::SpriteRenderer> sr;
  qm::ObjectRef<qm::CircleCollider2D> cc;

  static constexpr qm::Color Tint{0.7490196f, 0.9764706f, 1, 0.21960784f};

  void Start() override;
  void OnCollisionEnter2D(const qm::Collision2D& collision) override;
  // Fades this grain out and puts it back in the pool; a grain already fading is left be.
  void Hide();

 private:
  qm::Routine DoFade();
  qm::Color startColor{};
};

}  // namespace quill
