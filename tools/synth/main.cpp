// synth RECIPE.json OUT.wav: renders one sound recipe (docs/audio.md) to a 16-bit 44.1 kHz WAV.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/synth/Recipe.h"
#include "tools/synth/Renderer.h"
#include "tools/synth/WavWriter.h"

using namespace qm::synth;

// Returns 0 on success, 1 when the recipe or the output fails and 2 for wrong usage, so a calling
// script can tell them apart.
int main(int argc, char** argv) {
  bool verbose = false;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // The flag may stand anywhere; the remaining arguments keep their order, recipe first.
    if (a == "--verbose") verbose = true;
    else files.push_back(a);
  }
  if (files.size() != 2) {
    std::fputs("usage: synth [--verbose] RECIPE.json OUT.wav\n", stderr);
    return 2;
  }
  const std::string& in = files[0];
  const std::string& out = files[1];
  try {
    Recipe recipe = Recipe::Load(in);
    std::vector<float> samples = Renderer::Render(recipe);
    std::string error;
    if (!WavWriter::Write(out, WavWriter::Encode(Renderer::ToPcm16(samples), Renderer::kSampleRate), error)) {
      std::fprintf(stderr, "synth: %s\n", error.c_str());
      return 1;
    }
    if (verbose) {
      float peak = 0;
      // Measured on the scaled samples, so it reports the level in the file: a peak of 0.5 prints
      // as -6.0 dBFS.
      for (float s : samples) peak = std::fmax(peak, std::fabs(s));
      // The double keeps the division fractional: 66150 samples print as 1.500 s.
      std::printf("%s: %.3f s, peak %.1f dBFS%s\n", recipe.name.c_str(), samples.size() / double(Renderer::kSampleRate),
                  20 * std::log10(peak), recipe.loop ? ", loop" : "");
    }
  } catch (const RecipeError& e) {
    std::fprintf(stderr, "synth: error: %s\n", e.what());
    return 1;
  }
  return 0;
}
