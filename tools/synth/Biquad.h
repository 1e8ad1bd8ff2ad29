#pragma once
#include "tools/synth/Recipe.h"

namespace qm::synth {

// A second-order filter section (the audio cookbook's low-, high- and band-pass), with
// coefficients that may change as the cutoff glides.
class Biquad {
 public:
  void Set(FilterType type, float cutoffHz, float q, float sampleRate);
  float Process(float x) {
    float y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  }

 private:
  float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
  float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
};

}  // namespace qm::synth
