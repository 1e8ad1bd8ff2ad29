#pragma once
#include <cstdint>

namespace quill {

// One entry of the mission list. In the authored list `round` is the mission's number of
// rounds; in the flattened list it is the round's index within its mission.
struct MissionInfo {
  int32_t level = 0;    // flat level index of the round (0-based)
  int32_t mission = 0;  // mission index (0-based)
  int32_t round = 0;
};

}  // namespace quill
