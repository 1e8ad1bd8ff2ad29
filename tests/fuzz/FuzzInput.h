#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// Each fuzz target's entry point: libFuzzer calls it in the fuzz build (-DQM_FUZZ=ON); in every
// other build ReplayMain.cpp calls it on each saved input under tests/fuzz/regressions.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace qm::fuzz {

inline std::string Text(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

// A check that must hold for every input; a failure is a finding, so it stops the run loudly.
void Require(bool holds, const char* what);

}  // namespace qm::fuzz
