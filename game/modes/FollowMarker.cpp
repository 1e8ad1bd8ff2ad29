/*
 * Makes this object's transform the current gold round's follow target, or does nothing without
 * such a round.
 */
#include "game/modes/FollowMarker.h"

#include "engine/reflect/Reflect.h"
#include "game/modes/GoldMap.h"

namespace quill {
QM_TYPE(FollowMarker)

void FollowMarker::Follow() {
  if (GoldMap* round = GoldMap::Current()) round->followTarget = transform;
}

}  // namespace quill
