/*
 * Tests how a recipe's named note patterns unfold into plain notes. The tests look at three
 * stages: the parsed notes with their pitch, length and velocity, the rendered samples, and the
 * messages for recipes that are refused. Expected pitches are in equal temperament from A4 at 440
 * Hz, where each semitone multiplies the frequency by the twelfth root of 2.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tools/synth/Recipe.h"
#include "tools/synth/Renderer.h"

using namespace qm::synth;

namespace {

// The text has to be well-formed JSON, because it is parsed before the recipe's own rules apply.
// "test.json" is the name that error messages start with.
Recipe ParseText(const std::string& text) { return Recipe::Parse(nlohmann::json::parse(text), "test.json", "test"); }

struct Played {
  // 0 for a rest, but an unpitched hit also carries a frequency of 0. This form cannot tell them
  // apart, so the test on hits reads the recipe's notes directly.
  float hz;
  float beats;
  float velocity;
};

// The notes of the recipe's first track, one entry per sounding pitch or rest (hz 0).
std::vector<Played> NotesOf(const std::string& text) {
  std::vector<Played> out;
  const Recipe recipe = ParseText(text);
  for (const Note& n : recipe.tracks.at(0).notes) {
    if (n.freqs.empty()) out.push_back({0, n.beats, n.velocity});
    // A chord gives one entry per pitch, each with the chord's full length, so the beats of the
    // entries do not add up to the length of the track.
    for (float hz : n.freqs) out.push_back({hz, n.beats, n.velocity});
  }
  return out;
}

void ExpectSameNotes(const std::vector<Played>& got, const std::vector<Played>& want) {
  // A failed ASSERT leaves only this helper, not the test that called it; here it keeps the loop
  // from indexing past the shorter list.
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE("note " + std::to_string(i));
    // The tolerance grows with the pitch: about 0.0066 Hz at 659.26 Hz, enough for expected values
    // rounded to two decimals and far below a semitone, which is about 6 percent. For a rest it is
    // 0, so the frequency must be exactly 0.
    EXPECT_NEAR(got[i].hz, want[i].hz, want[i].hz * 1e-5f);
    EXPECT_FLOAT_EQ(got[i].beats, want[i].beats);
    EXPECT_FLOAT_EQ(got[i].velocity, want[i].velocity);
  }
}

// Velocities multiply: the A3 written at 0.5 is played at 0.5 × 0.5 = 0.25, while a note written
// without one starts from 1. The C5 and A4 around the reference keep their own pitch and velocity.
TEST(PatternTest, AReferencePlaysThePatternRepeatedTransposedAndSofter) {
  // A4 is 440 Hz; a fifth up (+7) is E5, 659.26 Hz; an octave down A3 is 220 Hz.
  ExpectSameNotes(NotesOf(R"({"bpm": 120,
      "patterns": {"riff": ["A4 1", "- 0.5", "A3 0.5 0.5"]},
      "tracks": [{"notes": ["C5 1", {"pattern": "riff", "repeat": 2, "transpose": 7, "velocity": 0.5}, "A4 2"]}]})"),
                  {{523.25f, 1, 1},
                   {659.26f, 1, 0.5f}, {0, 0.5f, 0.5f}, {329.63f, 0.5f, 0.25f},
                   {659.26f, 1, 0.5f}, {0, 0.5f, 0.5f}, {329.63f, 0.5f, 0.25f},
                   {440, 2, 1}});
}

// In the second half the shifts add to 12 + 5 = 17 semitones, which takes C4 to F5 (698.46 Hz) and
// E4 to A5 (880 Hz), at 0.8 × 0.5 = 0.4. The two chords give four entries.
TEST(PatternTest, NestedPatternsAddTheirTranspositionsAndMultiplyTheirVelocities) {
  // The bar is the figure at its own pitch, then a fourth up; the reference raises it all by
  // an octave at 0.8, and the inner reference's 0.5 falls on the second half only.
  ExpectSameNotes(NotesOf(R"({"bpm": 120,
      "patterns": {"figure": ["C4+E4 1"],
                   "bar": [{"pattern": "figure"}, {"pattern": "figure", "transpose": 5, "velocity": 0.5}]},
      "tracks": [{"notes": [{"pattern": "bar", "transpose": 12, "velocity": 0.8}]}]})"),
                  {{523.25f, 1, 0.8f}, {659.26f, 1, 0.8f}, {698.46f, 1, 0.4f}, {880, 1, 0.4f}});
}

TEST(PatternTest, AnUnpitchedHitStaysAHitWhenItsPatternIsTransposed) {
  // The track needs the noise wave, since a hit written as "x" is refused for a pitched one.
  const Recipe r = ParseText(R"({"bpm": 120, "patterns": {"hats": ["x 0.5", "- 0.5"]},
      "tracks": [{"wave": "noise", "notes": [{"pattern": "hats", "transpose": 12}]}]})");
  ASSERT_EQ(r.tracks[0].notes.size(), 2u);
  // A hit is marked by a zero frequency; a rest by none at all.
  EXPECT_EQ(r.tracks[0].notes[0].freqs, std::vector<float>{0});
  EXPECT_TRUE(r.tracks[0].notes[1].freqs.empty());
}

// Compares sound instead of notes, so it also covers what the renderer does with gate and
// velocity. Two semitones down turn A4, C5 and E5 into the G4, Bb4 and D5 written out in the
// second recipe.
TEST(PatternTest, AnArrangedTrackSoundsLikeTheSameNotesWrittenOut) {
  const std::vector<float> arranged = Renderer::Render(ParseText(R"({"bpm": 150, "gain": 0.4,
      "patterns": {"up": ["A4 0.5", "C5 0.5", "E5 1"]},
      "tracks": [{"wave": "square", "gate": 0.8,
                  "notes": [{"pattern": "up", "repeat": 2}, {"pattern": "up", "transpose": -2, "velocity": 0.5}]}]})"));
  const std::vector<float> written = Renderer::Render(ParseText(R"({"bpm": 150, "gain": 0.4,
      "tracks": [{"wave": "square", "gate": 0.8, "notes": ["A4 0.5", "C5 0.5", "E5 1", "A4 0.5", "C5 0.5", "E5 1",
                                                           "G4 0.5 0.5", "Bb4 0.5 0.5", "D5 1 0.5"]}]})"));
  // A wrong total length stops the test here, before the loop reads both buffers by the same
  // index.
  ASSERT_EQ(arranged.size(), written.size());
  float worst = 0;
  for (size_t i = 0; i < written.size(); ++i) worst = std::max(worst, std::fabs(arranged[i] - written[i]));
  // A small bound and not equality, because a pitch reached by transposing can round differently
  // from one read from a note's name.
  EXPECT_LT(worst, 1e-3f);
}

// A mistake inside a pattern is reported at its place in the pattern, even when only the reference
// brings it out: C9 alone is about 8372 Hz, and 24 semitones up make it four times that, past
// 20000 Hz.
TEST(PatternTest, ABadPatternReferenceOrOverlongLoopPartNamesTheFieldAtFault) {
  struct Case {
    const char* json;
    const char* fragment;
  };
  // In the case of three nested repeats of 256, the full track would hold 256 × 256 × 256 =
  // 16777216 notes. The limit of 100000 is crossed while the innermost reference adds its notes,
  // so the error names pattern b and not the track.
  const Case cases[] = {
      {R"({"bpm": 100, "patterns": {"a": ["C4 1"]}, "tracks": [{"notes": [{"pattern": "b"}]}]})",
       "test.json: /tracks/0/notes/0/pattern: no pattern named \"b\""},
      {R"({"bpm": 100, "tracks": [{"notes": [{"pattern": "a"}]}]})",
       "/tracks/0/notes/0/pattern: no pattern named \"a\""},
      {R"({"bpm": 100, "patterns": {"a": ["C4 1"]}, "tracks": [{"notes": ["C4 1", {"repeat": 2}]}]})",
       "/tracks/0/notes/1/pattern: missing"},
      {R"({"bpm": 100, "patterns": {"a": ["C4 1"]}, "tracks": [{"notes": [{"pattern": "a", "transpse": 2}]}]})",
       "/tracks/0/notes/0/transpse: unknown field"},
      {R"({"bpm": 100, "patterns": {"a": ["C4 1"]}, "tracks": [{"notes": [{"pattern": "a", "transpose": 60}]}]})",
       "/tracks/0/notes/0/transpose: expected a number from -48 to 48, got 60"},
      {R"({"bpm": 100, "patterns": {"a": ["C4 1"]}, "tracks": [{"notes": [{"pattern": "a", "repeat": 0}]}]})",
       "/tracks/0/notes/0/repeat: expected a number from 1 to 256, got 0"},
      {R"({"bpm": 100, "patterns": {"a": ["C4 1"]}, "tracks": [{"notes": [{"pattern": "a", "velocity": 2}]}]})",
       "/tracks/0/notes/0/velocity: expected a number from 0 to 1, got 2"},
      {R"({"bpm": 100, "patterns": {"a": ["C4 1", "H4 1"]}, "tracks": [{"notes": [{"pattern": "a"}]}]})",
       "/patterns/a/1: expected a note such as C4"},
      {R"({"bpm": 100, "patterns": {"a": ["x 1"]}, "tracks": [{"wave": "square", "notes": [{"pattern": "a"}]}]})",
       "/patterns/a/0: an unpitched hit \"x\" needs a noise voice"},
      {R"({"bpm": 100, "patterns": {"a": ["C9 1"]}, "tracks": [{"notes": [{"pattern": "a", "transpose": 24}]}]})",
       "/patterns/a/0: transposed past 20000 Hz"},
      {R"({"bpm": 100, "patterns": {"a": ["C4 1", {"pattern": "b"}], "b": [{"pattern": "a"}]},
           "tracks": [{"notes": [{"pattern": "a"}]}]})",
       "/patterns/b/0/pattern: pattern \"a\" would contain itself"},
      {R"({"bpm": 100, "patterns": {"a": ["C4 1"], "b": ["D4 1"]}, "tracks": [{"notes": [{"pattern": "a"}]}]})",
       "/patterns/b: not used by any track"},
      {R"({"bpm": 100, "patterns": {"a": []}, "tracks": [{"notes": ["C4 1"]}]})",
       "/patterns/a: expected a list of notes"},
      {R"({"bpm": 100, "patterns": ["C4 1"], "tracks": [{"notes": ["C4 1"]}]})", "/patterns: expected an object"},
      {R"({"bpm": 100, "patterns": {"a/b": ["C4 1"]}, "tracks": [{"notes": [{"pattern": "a/b"}]}]})",
       "/patterns: a pattern name uses letters, digits, _ and -, got \"a/b\""},
      {R"({"bpm": 100,
           "patterns": {"a": ["C4 1"], "b": [{"pattern": "a", "repeat": 256}], "c": [{"pattern": "b", "repeat": 256}]},
           "tracks": [{"notes": [{"pattern": "c", "repeat": 256}]}]})",
       "/patterns/b/0/repeat: the track grows past 100000 notes"},
      // Two bars of 4 beats are 8 beats; 4 × 2.5 beats runs 2 past, as does a start at beat 2.
      {R"({"loop": true, "bpm": 120, "bars": 2, "patterns": {"a": ["C4 2", "- 0.5"]},
           "tracks": [{"notes": ["C4 8"]}, {"notes": [{"pattern": "a", "repeat": 4}]}]})",
       "/tracks/1: its notes run to beat 10, past the loop's end at beat 8"},
      {R"({"loop": true, "bpm": 120, "bars": 2, "tracks": [{"start": 2, "notes": ["C4 2"], "repeat": 4}]})",
       "/tracks/0: its notes run to beat 10"},
      {R"({"loop": true, "length": 2, "layers": [{"wave": "noise", "start": 2, "duration": 1}]})",
       "/layers/0/start: starts at or past the loop's end"},
  };
  for (const Case& c : cases) {
    try {
      // Parsing and rendering share one try block, so a case passes whichever of the two steps
      // refuses the recipe.
      Renderer::Render(ParseText(c.json));
      ADD_FAILURE() << "accepted: " << c.json;
    } catch (const RecipeError& e) {
      // The fragment may sit anywhere in the message. An exception of another type is not caught
      // here and fails the test.
      EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
    }
  }
}

}  // namespace
