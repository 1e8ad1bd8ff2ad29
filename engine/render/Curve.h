#pragma once
#include <vector>

namespace qm {

struct CurveKey {
  float time = 0;  // 0..1
  float value = 1;
};

// A number along 0..1, linear between keys; 1 without keys.
// JSON: {"keys": [{"time": 0, "value": 1}, {"time": 1, "value": 0}]}
struct Curve {
  std::vector<CurveKey> keys;
  float Evaluate(float t) const;
};

}  // namespace qm
