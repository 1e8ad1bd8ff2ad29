/*
 * Drives a haptic device through SDL and falls back to a log line when none can rumble or playing
 * fails.
 */
#include "engine/platform/services/DesktopVibration.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace qm {

DesktopVibration::DesktopVibration() {
  isSubsystemUp = SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0;
  if (!isSubsystemUp || SDL_NumHaptics() < 1) return;
  haptic = SDL_HapticOpen(0);
  // A device that opens but cannot rumble is closed and forgotten, so Vibrate needs only the null
  // check.
  if (haptic && SDL_HapticRumbleInit(haptic) != 0) {
    SDL_HapticClose(haptic);
    haptic = nullptr;
  }
}

DesktopVibration::~DesktopVibration() {
  // The device must be closed before its subsystem shuts down.
  if (haptic) SDL_HapticClose(haptic);
  if (isSubsystemUp) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

void DesktopVibration::Vibrate(int milliseconds) {
  if (milliseconds <= 0) return;
  if (haptic && SDL_HapticRumblePlay(haptic, 0.75f, static_cast<Uint32>(milliseconds)) == 0) return;
  Log::Info("vibrate " + std::to_string(milliseconds) + " ms");
}

}  // namespace qm
