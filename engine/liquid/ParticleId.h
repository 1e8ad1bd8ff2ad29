#pragma once
#include <cstdint>

namespace qm {

// A particle as seen from outside the solver. The generation changes every time the pool
// slot is handed out again, so an id kept past its particle's end no longer reaches it.
struct ParticleId {
  uint32_t slot = UINT32_MAX;
  uint32_t generation = 0;

  bool IsNone() const { return slot == UINT32_MAX; }
  bool operator==(const ParticleId&) const = default;
};

}  // namespace qm
