#pragma once
#include <vector>

#include "engine/platform/services/IVibration.h"

namespace qm {

// Records each vibration's length, for tests and headless runs.
class RecordingVibration : public IVibration {
 public:
  void Vibrate(int milliseconds) override { vibrations.push_back(milliseconds); }
  std::vector<int> vibrations;
};

}  // namespace qm
