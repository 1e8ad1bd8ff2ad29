#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/actors/Character.h"

namespace qm {
class SkeletonAnimation;
}

namespace quill {

class LevelMap;

// What every animated creature of a level shares besides the hazards' vocabulary: its
// skeleton, how it reads a contact (what touched it, how hard, from where), and how its death
// reaches the level map.
class Creature : public Character {
 public:
  using Character::Kill;

  qm::ObjectRef<qm::SkeletonAnimation> anim;  // every animation plays on track 0

  static constexpr int DeadLayer = 20;
  // Where a dead body is drawn: behind the stonework, so the round ahead reads clearly.
  static constexpr int DeadDrawOrder = -4;

  // One solid contact: what was touched, the largest normal impulse over its points and
  // where its first point is.
  struct Contact {
    qm::GameObject* other = nullptr;
    float maxImpulse = 0;
    qm::Vec2 point0{};
  };
  static Contact Read(const qm::Collision2D& collision);

  // The name on track 0 ("" without a skeleton).
  std::string CurrentAnimation() const;
  // The animations a creature's rules play; the level checker holds its skeleton to them.
  virtual std::vector<std::string> AnimationNames() const = 0;

 protected:
  void SetAnim(const std::string& name, bool loop);
  void QueueAnim(const std::string& name, bool loop);
  void SetDrawOrder(int order);
  void Halt();  // horizontal motion stops; gravity keeps the vertical
  // Art faces left: mirrored when the creature is to look right.
  void FaceRight(bool right) { SetFacing(transform, right); }
  // Sends `clip` after `delay` seconds, unless the creature is gone by then.
  void PlayClipLater(const Clip& clip, float volume, float delay);
  // The standard death shared by the creatures that leave the round.
  void DeathCommon(float mass);

  static bool IsMagma(qm::GameObject* go);
  // A hard landing of `c` on top of the creature: the largest impulse at least `minImpulse`, at
  // a point higher than `above` over the body.
  bool HitFromAbove(const Contact& c, float minImpulse, float above) const;
  // The living creature a collider belongs to.
  static Character* LivingCharacterOf(qm::GameObject* go);
  static LevelMap* Map();
  static void CheckLevel();

 private:
  qm::Routine DoPlayLater(Clip clip, float volume, float delay);
};

}  // namespace quill
