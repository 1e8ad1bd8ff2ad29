#pragma once

namespace qm {

// Frame timing. Scaled values stand still while timeScale is 0; unscaled ones keep running.
// Inside FixedUpdate and physics callbacks, deltaTime reads as fixedDeltaTime.
struct Time {
  static inline float deltaTime = 0;
  static inline float unscaledDeltaTime = 0;
  static inline float fixedDeltaTime = 0.02f;
  static inline float timeScale = 1;
  static inline float time = 0;
  static inline float unscaledTime = 0;
  static inline float fixedTime = 0;
  static inline float maximumDeltaTime = 1.0f / 3.0f;
  static inline int frameCount = 0;
  static inline int targetFrameRate = 60;
  // True while fixed steps run, so deltaTime reads as the fixed step there.
  static inline bool inFixedTimeStep = false;

  static void Reset() {
    deltaTime = unscaledDeltaTime = 0;
    fixedDeltaTime = 0.02f;
    timeScale = 1;
    time = unscaledTime = fixedTime = 0;
    frameCount = 0;
    targetFrameRate = 60;
    inFixedTimeStep = false;
  }
};

}  // namespace qm
