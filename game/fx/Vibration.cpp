/*
 * Passes positive vibration lengths to the platform service while the setting allows it.
 */
#include "game/fx/Vibration.h"

#include <algorithm>
#include <limits>

#include "engine/platform/services/Services.h"
#include "engine/store/KeyValueStore.h"

namespace quill {

bool Vibration::IsOn() { return qm::KeyValueStore::Default().GetInt("Vibration", 1) != 0; }

void Vibration::Vibrate() { Vibrate(DefaultMilliseconds); }

void Vibration::Vibrate(int64_t milliseconds) {
  if (milliseconds <= 0 || !IsOn()) return;
  // The service is given an int, so longer lengths are capped rather than wrapped.
  const int64_t capped = std::min<int64_t>(milliseconds, std::numeric_limits<int>::max());
  qm::Services::Vibration().Vibrate(static_cast<int>(capped));
}

}  // namespace quill
