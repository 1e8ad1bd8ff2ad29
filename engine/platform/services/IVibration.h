#pragma once

namespace qm {

// The device's vibrator. Main thread only.
class IVibration {
 public:
  virtual ~IVibration() = default;
  virtual void Vibrate(int milliseconds) = 0;
};

}  // namespace qm
