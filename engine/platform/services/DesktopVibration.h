#pragma once
#include "engine/platform/services/IVibration.h"

struct _SDL_Haptic;

namespace qm {

// Rumble on the first haptic device SDL finds (a game pad); without one, a log line.
class DesktopVibration : public IVibration {
 public:
  DesktopVibration();
  ~DesktopVibration() override;
  DesktopVibration(const DesktopVibration&) = delete;
  DesktopVibration& operator=(const DesktopVibration&) = delete;
  void Vibrate(int milliseconds) override;

 private:
  _SDL_Haptic* haptic = nullptr;
  bool isSubsystemUp = false;
};

}  // namespace qm
