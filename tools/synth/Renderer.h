#pragma once
#include <cstdint>
#include <vector>

#include "tools/synth/Recipe.h"

namespace qm::synth {

// Turns a recipe into samples. Deterministic: noise comes from the recipe's seed, so the same
// recipe always gives the same samples on the same build.
class Renderer {
 public:
  static constexpr int kSampleRate = 44100;

  // Mono samples in -1..1. Throws RecipeError when the result would clip.
  static std::vector<float> Render(const Recipe& recipe);
  // 16-bit samples, rounded to nearest.
  static std::vector<int16_t> ToPcm16(const std::vector<float>& samples);
};

}  // namespace qm::synth
