// The sound recipe reader on any text.
#include "tests/fuzz/FuzzInput.h"
#include "tools/synth/Recipe.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    qm::synth::Recipe::ParseText(qm::fuzz::Text(data, size), "fuzz.json");
  } catch (const qm::synth::RecipeError&) {
  }
  return 0;
}
