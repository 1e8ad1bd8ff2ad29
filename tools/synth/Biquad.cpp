/*
 * Computes the five coefficients of a second-order filter section from a type, a cutoff and a q.
 * Set leaves the stored samples alone, so it can be called again between calls to Process while a
 * sound is running.
 */
#include "tools/synth/Biquad.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qm::synth {

// Divides by both q and sampleRate, so neither may be zero.
void Biquad::Set(FilterType type, float cutoffHz, float q, float sampleRate) {
  // Past about 0.45 of the sample rate the section turns unstable; nothing audible is lost.
  const double f = std::min(static_cast<double>(cutoffHz), 0.45 * sampleRate);
  const double w = 2 * std::numbers::pi * f / sampleRate;
  const double alpha = std::sin(w) / (2 * q);
  const double c = std::cos(w);
  double nb0 = 0, nb1 = 0, nb2 = 0;
  switch (type) {
    case FilterType::LowPass:
      nb0 = (1 - c) / 2, nb1 = 1 - c, nb2 = (1 - c) / 2;
      break;
    case FilterType::HighPass:
      nb0 = (1 + c) / 2, nb1 = -(1 + c), nb2 = (1 + c) / 2;
      break;
    case FilterType::BandPass:
      nb0 = alpha, nb1 = 0, nb2 = -alpha;
      break;
  }
  // Dividing by a0 makes the leading feedback coefficient 1, which is why Process has no a0.
  // Low-pass then passes a constant input at gain 1, as both coefficient sums are 2 - 2c over a0.
  const double a0 = 1 + alpha;
  b0 = static_cast<float>(nb0 / a0);
  b1 = static_cast<float>(nb1 / a0);
  b2 = static_cast<float>(nb2 / a0);
  a1 = static_cast<float>(-2 * c / a0);
  a2 = static_cast<float>((1 - alpha) / a0);
}

}  // namespace qm::synth
