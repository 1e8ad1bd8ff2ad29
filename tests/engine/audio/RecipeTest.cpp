/*
 * Tests the synth from recipe text to finished WAV. Shipped recipes are rendered and checked for
 * repeatability, level, DC offset and clicks, then compared with the files the build produced.
 * Small recipes written inline go through RenderJson or RenderQuiet, and the helpers count zero
 * crossings for pitch and sum squares for loudness in chosen windows. Broken recipes must fail
 * with a message that names the field, both in the library and through the command-line program.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "engine/audio/AudioClip.h"
#include "engine/reflect/Assets.h"
#include "tools/synth/Recipe.h"
#include "tools/synth/Renderer.h"
#include "tools/synth/WavWriter.h"

using namespace qm;
using namespace qm::synth;
namespace fs = std::filesystem;

namespace {

// Directory order is unspecified, so the paths are sorted to give the same sequence on each run.
// Subdirectories are not searched.
std::vector<fs::path> RecipeFiles() {
  std::vector<fs::path> files;
  for (auto& e : fs::directory_iterator(QM_RECIPES_DIR))
    if (e.path().extension() == ".json") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  return files;
}

// Full scale, 1, is 0 dB. Silence gives minus infinity, so a silent recipe fails the lower level
// limit below.
float Db(float linear) { return 20 * std::log10(linear); }

TEST(RecipeTest, EveryShippedRecipeRendersCleanLevelsTheSameWayEachTime) {
  const auto files = RecipeFiles();
  ASSERT_FALSE(files.empty());
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.filename().string());
    Recipe recipe = Recipe::Load(file.string());
    const std::vector<int16_t> pcm = Renderer::ToPcm16(Renderer::Render(recipe));
    // The second side loads the recipe afresh, so neither leftover state in the recipe nor in the
    // renderer may change a single byte.
    EXPECT_EQ(WavWriter::Encode(pcm, Renderer::kSampleRate),
              WavWriter::Encode(Renderer::ToPcm16(Renderer::Render(Recipe::Load(file.string()))), Renderer::kSampleRate));

    const float seconds = static_cast<float>(pcm.size()) / Renderer::kSampleRate;
    // A loop has to match its stated length to within one sample, since an extra tail would be
    // heard as a gap on each round.
    if (recipe.loop) {
      EXPECT_NEAR(seconds, recipe.length, 1.0f / Renderer::kSampleRate);
    }
    EXPECT_GT(seconds, 0.02f);
    // Music and ambience loops run a minute or more so they do not grate; a one-shot is short.
    EXPECT_LT(seconds, recipe.loop ? 100.0f : 30.0f);

    int peak = 0;
    double sum = 0;
    for (int16_t s : pcm) {
      peak = std::max(peak, std::abs(static_cast<int>(s)));
      sum += s;
    }
    const float peakDb = Db(static_cast<float>(peak) / 32767.0f);
    // As sample values, the peak has to lie between about 8231 (-12 dB) and 30934 (-0.5 dB).
    EXPECT_LT(peakDb, -0.5f) << "too hot: no headroom left";
    EXPECT_GT(peakDb, -12.0f) << "too quiet next to the other sounds";
    // The mean may lie at most about 32 steps from zero; a larger offset would make a click
    // wherever the sound starts or stops.
    EXPECT_LT(std::fabs(sum / static_cast<double>(pcm.size())), 0.001 * 32767) << "DC offset";

    if (recipe.loop) {
      // Seamless: stepping from the last sample round to the first is no bigger a jump than the
      // loop makes anywhere inside itself.
      std::vector<int> steps;
      for (size_t i = 1; i < pcm.size(); ++i) steps.push_back(std::abs(pcm[i] - pcm[i - 1]));
      std::sort(steps.begin(), steps.end());
      const int wrap = std::abs(pcm.front() - pcm.back());
      // The limit is the step at the 99.9% mark of the sorted list, not the largest. For one
      // second at 44100 Hz that is index 44054 of 44099 steps, so the 44 biggest jumps do not
      // raise it.
      EXPECT_LE(wrap, steps[steps.size() * 999 / 1000]) << "the loop clicks where it wraps";
    } else {
      // The end is held ten times tighter than the start: about 32 steps from zero against 327.
      EXPECT_LT(std::abs(pcm.front()), 0.01 * 32767) << "starts with a click";
      EXPECT_LT(std::abs(pcm.back()), 0.001 * 32767) << "ends with a click";
    }

    // The build's file is this very recipe's sound.
    auto clip = AudioClip::Load("audio/recipes/" + file.filename().string());
    ASSERT_TRUE(clip);
    // Sample-for-sample equality means that a change to the synth or to a recipe fails here until
    // the sounds are built again.
    EXPECT_EQ(clip->samples, pcm) << "the generated WAV is stale or differs from the recipe";
  }
}

// Keeps the recipe's own gain, which the broken-recipe cases need. The name "test.json" is the one
// that turns up at the front of error messages.
std::vector<float> RenderJson(const std::string& text) {
  return Renderer::Render(Recipe::Parse(nlohmann::json::parse(text), "test.json", "test"));
}

// Half scale, well clear of clipping.
std::vector<float> RenderQuiet(const std::string& text) {
  nlohmann::json j = nlohmann::json::parse(text);
  // Replaces any gain in the text. A mix that peaks too high is refused with an error, so this
  // keeps the tests on pitch and timing away from that limit.
  j["gain"] = 0.5;
  return Renderer::Render(Recipe::Parse(j, "test.json", "test"));
}

// Zero counts as positive, so touching zero from above is no crossing. A steady tone crosses twice
// a cycle, so a window of t seconds at f Hz gives about 2 * f * t. The window must lie inside the
// samples.
int ZeroCrossings(const std::vector<float>& s, size_t from, size_t to) {
  int n = 0;
  for (size_t i = from + 1; i < to; ++i) n += (s[i - 1] < 0) != (s[i] < 0);
  return n;
}

// Times are in seconds and the window must lie inside the render. This is a sum, not a mean, so
// two results compare fairly only for windows of equal length.
float Energy(const std::vector<float>& s, float from, float to) {
  double e = 0;
  for (size_t i = static_cast<size_t>(from * Renderer::kSampleRate); i < static_cast<size_t>(to * Renderer::kSampleRate); ++i)
    e += s[i] * s[i];
  return static_cast<float>(e);
}

TEST(RecipeTest, PitchGlidesAndTimingComeOutAsWritten) {
  auto steady = RenderQuiet(R"({"layers": [{"wave": "sine", "freq": 441, "duration": 1, "envelope": {"release": 0.1}}]})");
  // 1 s held + 0.1 s release + the 10 ms closing margin.
  EXPECT_NEAR(steady.size(), 1.11 * Renderer::kSampleRate, 2);
  EXPECT_NEAR(ZeroCrossings(steady, 0, Renderer::kSampleRate), 882, 2);

  auto glide = RenderQuiet(R"({"layers": [{"wave": "triangle", "freq": [200, 800], "duration": 1}]})");
  // A tenth of a second at 215 Hz holds about 21 cycles, hence some 42 crossings. The expected
  // pitches fit a glide by equal ratios: 200 * 4^0.05 is about 214 Hz and 200 * 4^0.95 about 746
  // Hz.
  const int low = ZeroCrossings(glide, 0, Renderer::kSampleRate / 10);
  const int high = ZeroCrossings(glide, Renderer::kSampleRate * 9 / 10, Renderer::kSampleRate);
  EXPECT_NEAR(low, 2 * 21, 6);   // about 215 Hz over the first tenth
  EXPECT_NEAR(high, 2 * 75, 8);  // about 750 Hz over the last

  // At 120 bpm a beat lasts 0.5 s, and a gate of 0.5 holds each note for half of it. A4 sounds
  // from 0 to 0.25 s, the rest fills 0.5 to 1 s and A5 starts at 1 s, so the windows below sit
  // well inside each part.
  auto tune = RenderQuiet(R"({"bpm": 120, "tracks": [{"wave": "sine", "gate": 0.5,
      "envelope": {"release": 0.01}, "notes": ["A4 1", "- 1", "A5 1"]}]})");
  EXPECT_GT(Energy(tune, 0.05f, 0.2f), 100);
  EXPECT_LT(Energy(tune, 0.6f, 0.95f), 1e-3f) << "a rest is silent";
  EXPECT_NEAR(ZeroCrossings(tune, static_cast<size_t>(1.02 * Renderer::kSampleRate), static_cast<size_t>(1.22 * Renderer::kSampleRate)),
              2 * 880 * 0.2, 4);
}

TEST(RecipeTest, EchoRepeatsAndLoopsWrapTheirTails) {
  auto echo = RenderQuiet(R"({"echo": {"delay": 0.25, "feedback": 0.5, "mix": 0.5},
      "layers": [{"wave": "sine", "freq": 1000, "duration": 0.02, "envelope": {"release": 0.01}}]})");
  EXPECT_GT(Energy(echo, 0.25f, 0.29f), 0.2f * Energy(echo, 0, 0.04f));
  EXPECT_LT(Energy(echo, 0.1f, 0.2f), 1e-4f);
  // Energy follows the square of amplitude, so a feedback of 0.5 leaves about a quarter for the
  // next repeat, clear of the 0.1 asked for. The render also has to run on past the short note to
  // hold these repeats.
  EXPECT_GT(Energy(echo, 0.5f, 0.54f), 0.1f * Energy(echo, 0.25f, 0.29f));

  // A note that starts near a loop's end rings on into its start.
  auto loop = RenderQuiet(R"({"loop": true, "length": 1, "layers": [
      {"wave": "sine", "freq": 500, "start": 0.9, "duration": 0.3, "envelope": {"release": 0.01}}]})");
  // Exactly one second, with no closing margin. The note runs from 0.9 to 1.2 s, so its last 0.2
  // s, plus the release, is mixed into the start; 0.4 to 0.85 s stays silent.
  ASSERT_EQ(loop.size(), static_cast<size_t>(Renderer::kSampleRate));
  EXPECT_GT(Energy(loop, 0.0f, 0.2f), 100);
  EXPECT_LT(Energy(loop, 0.4f, 0.85f), 1e-3f);
}

TEST(RecipeTest, TheSameSeedGivesTheSameNoiseAndAnotherSeedOther) {
  const char* noise = R"({"seed": %d, "layers": [{"wave": "noise", "duration": 0.1}]})";
  char a[200], b[200];
  std::snprintf(a, sizeof a, noise, 1);
  std::snprintf(b, sizeof b, noise, 2);
  // Seed 1 is rendered twice from scratch, so the noise must depend on the seed alone and not on
  // what was rendered before.
  EXPECT_EQ(RenderQuiet(a), RenderQuiet(a));
  EXPECT_NE(RenderQuiet(a), RenderQuiet(b));
}

TEST(RecipeTest, ABrokenRecipeNamesTheFieldAtFault) {
  struct Case {
    const char* json;
    const char* fragment;
  };
  // Fragments give the path to the field, with array positions counted from 0, so
  // "/tracks/0/notes/1" is the second note of the first track. A misspelt field such as "atack"
  // has to be refused, not ignored.
  const Case cases[] = {
      {R"({"layers": [{"wave": "sine", "freq": 440, "duration": 1, "envelope": {"attack": -1}}]})",
       "test.json: /layers/0/envelope/attack: expected a number from 0 to 30, got -1"},
      {R"({"layers": [{"wave": "sine", "freq": 440, "duration": 1, "atack": 1}]})", "/layers/0/atack: unknown field"},
      {R"({"layers": [{"wave": "organ", "freq": 440, "duration": 1}]})", "/layers/0/wave: expected sine, square"},
      {R"({"layers": [{"wave": "sine", "duration": 1}]})", "/layers/0/freq: missing"},
      {R"({"layers": [{"wave": "sine", "freq": [440], "duration": 1}]})", "/layers/0/freq: expected a number or [from, to]"},
      {R"({"layers": [{"wave": "saw", "freq": 440}]})", "/layers/0/duration: missing"},
      {R"({"layers": [{"wave": "noise", "duration": 1, "filters": [{"type": "notch", "cutoff": 100}]}]})",
       "/layers/0/filters/0/type: expected lowpass, highpass or bandpass"},
      {R"({"loop": true, "layers": [{"wave": "noise", "duration": 1}]})", "/length: a loop needs its length"},
      {R"({"tracks": [{"notes": ["C4 1"]}]})", "/bpm: tracks need a tempo"},
      {R"({"bpm": 100, "tracks": [{"notes": ["C4 1", "H4 1"]}]})", "/tracks/0/notes/1: expected a note such as C4"},
      {R"({"bpm": 100, "tracks": [{"notes": ["C4"]}]})", "/tracks/0/notes/0: expected \"pitch beats [velocity]\""},
      {R"({"bpm": 100, "tracks": [{"wave": "square", "notes": ["x 1"]}]})", "/tracks/0/notes/0: an unpitched hit"},
      {R"({"bars": 2, "layers": [{"wave": "noise", "duration": 1}]})", "/bars: needs \"bpm\""},
      {R"({"echo": {"feedback": 0.5}, "layers": [{"wave": "noise", "duration": 1}]})", "/echo/delay: missing"},
      {R"({})", "/layers: a recipe needs at least one layer or track"},
      {R"([1, 2])", "test.json: /: expected an object"},
      {R"({"gain": 8, "layers": [{"wave": "square", "freq": 220, "duration": 0.2}]})",
       "test.json: /gain: the mix peaks at +1"},
  };
  for (const Case& c : cases) {
    try {
      // Rendering is part of the check because the gain case concerns the peak of the finished
      // mix.
      RenderJson(c.json);
      // Reached only when nothing was thrown. It records the failure and lets the remaining cases
      // run.
      ADD_FAILURE() << "accepted: " << c.json;
    } catch (const RecipeError& e) {
      EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
    }
  }
}

// The build runs the synth on each recipe; a failure there must fail the build step.
TEST(RecipeTest, TheSynthCommandFailsOnABrokenRecipeAndWritesNothing) {
  // The process id keeps test runs going on at the same time out of each other's directory.
  const fs::path dir = fs::temp_directory_path() / ("qm_synth_test_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // command reads it.
  std::ofstream(dir / "bad.json") << R"({"layers": [{"wave": "sine", "freq": -5, "duration": 1}]})";
  // The pipe carries standard output only, so the error stream is joined to it to catch the
  // message.
  const std::string cmd = std::string(QM_SYNTH_EXE) + " " + (dir / "bad.json").string() + " " + (dir / "bad.wav").string() + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_TRUE(p);
  std::string out;
  char buf[256];
  while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  // The pipe is read to its end first, then pclose waits for the program and returns its status,
  // which is nonzero for an error exit.
  const int status = pclose(p);
  EXPECT_NE(status, 0);
  EXPECT_NE(out.find("bad.json: /layers/0/freq: expected a number from 1 to 20000, got -5"), std::string::npos) << out;
  EXPECT_FALSE(fs::exists(dir / "bad.wav"));

  // The same command on a good recipe has to succeed, which shows that the failure above came from
  // the recipe and not from a wrong program path or an unwritable directory.
  std::ofstream(dir / "good.json") << R"({"gain": 0.5, "layers": [{"wave": "sine", "freq": 440, "duration": 0.1}]})";
  const std::string ok = std::string(QM_SYNTH_EXE) + " " + (dir / "good.json").string() + " " + (dir / "good.wav").string();
  EXPECT_EQ(std::system(ok.c_str()), 0);
  EXPECT_TRUE(fs::exists(dir / "good.wav"));
  fs::remove_all(dir);
}

}  // namespace
