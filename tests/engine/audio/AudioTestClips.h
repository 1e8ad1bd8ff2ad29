#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

// Clips made in code at 1 kHz, so their lengths are exact in whole frames of the 1/60 s loop.
inline std::shared_ptr<const qm::AudioClip> TestClip(const std::string& name, float seconds) {
  return qm::AudioClip::Create(name, 1000, 1, std::vector<int16_t>(static_cast<size_t>(seconds * 1000), 1000));
}
