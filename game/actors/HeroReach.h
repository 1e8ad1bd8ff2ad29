#pragma once

#include "engine/core/Math.h"

namespace qm {
class Collider2D;
}

namespace quill {

// What lies right around the hero's body. Goals count when the hero stands on them or beside
// them with only loose debris between (rock pieces that the lava and water left on a chest
// would otherwise keep it from ever touching the lid); stone and pins keep them out of reach.
// A wall is stone or a pin beside the body higher than a hop can lift it: hopping there only
// drags the hero up the wall.
class HeroReach {
 public:
  static constexpr float GoalGap = 0.3f;  // more than a rock piece is across
  static constexpr float WallGap = 0.05f;

  // A chest, trapped chest, princess or cage within GoalGap beside or below `body`, with no
  // stone or pin between; null when there is none.
  static qm::Collider2D* GoalBeside(const qm::Collider2D* body);
  // Stone or a pin within WallGap of `body` on `side` (+1 right, −1 left), reaching above
  // `height` over its feet.
  static bool IsWallAhead(const qm::Collider2D* body, int side, float height);
  // How high an upward impulse lifts a body of `mass` under gravity.
  static float HopHeight(float impulse, float mass, float gravityScale);

 private:
  static bool IsStoneOrPin(const qm::Collider2D* c);
  static bool IsClearBetween(qm::Vec2 from, const qm::Collider2D* goal);
};

}  // namespace quill
