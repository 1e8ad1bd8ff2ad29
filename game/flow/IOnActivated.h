#pragma once

namespace quill {

// Something a switch can trigger (doors, spike traps).
class IOnActivated {
 public:
  virtual ~IOnActivated() = default;
  virtual void OnActive() = 0;
};

}  // namespace quill
