#pragma once

namespace quill {

// Something the device back button can close: the most recently opened one answers first.
class IBack {
 public:
  virtual ~IBack() = default;
  virtual void OnBack() = 0;
};

}  // namespace quill
