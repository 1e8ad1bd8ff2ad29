#pragma once
#include <cstdint>

namespace quill {

// The device vibrator, through the platform's vibration service (a rumble of a given length).
// Every call does nothing while the "Vibration" setting is 0.
class Vibration {
 public:
  static constexpr int64_t DefaultMilliseconds = 400;

  static void Vibrate();
  static void Vibrate(int64_t milliseconds);

 private:
  static bool IsOn();
};

}  // namespace quill
