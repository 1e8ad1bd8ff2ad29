#pragma once

namespace qm {

// The size of what the game draws into, in pixels. The render system keeps it in step with
// its device; cameras and input read it. Portrait 540 × 960 until a device says otherwise.
struct Screen {
  static inline int width = 540;
  static inline int height = 960;
  static void SetSize(int w, int h) {
    width = w > 0 ? w : 1;
    height = h > 0 ? h : 1;
  }
};

}  // namespace qm
