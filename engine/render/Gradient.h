#pragma once
#include <vector>

#include "engine/core/Math.h"

namespace qm {

struct GradientKey {
  float time = 0;  // 0..1
  Color color = Color::White();
};

// Colour along 0..1, linear between keys (given in any order); white without keys.
// JSON: {"keys": [{"time": 0, "color": "#FFFFFF"}, {"time": 1, "color": "#FFFFFF00"}]}
struct Gradient {
  std::vector<GradientKey> keys;
  Color Evaluate(float t) const;
  static Gradient Constant(Color c) { return {{{0, c}}}; }
  static Gradient Between(Color a, Color b) { return {{{0, a}, {1, b}}}; }
};

}  // namespace qm
