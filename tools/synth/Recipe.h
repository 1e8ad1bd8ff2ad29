#pragma once
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace qm::synth {

// A recipe that cannot be rendered; the message names the file and the field ("/layers/2/wave").
class RecipeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class Wave { Sine, Square, Saw, Triangle, Noise };
enum class FilterType { LowPass, HighPass, BandPass };

// A value that glides from `from` to `to` over a span (equal ends: a constant).
struct Sweep {
  float from = 0;
  float to = 0;
  bool exponential = true;
  float At(float x) const;  // x in 0..1
};

struct Envelope {
  // Natural: straight attack, curved decay and release, like a struck or plucked thing.
  // Equal power: sine-shaped attack and release, so a loop bed that overlaps its own start
  // crossfades into itself without a dip.
  enum class Shape { Natural, EqualPower };
  Shape shape = Shape::Natural;
  float attack = 0.005f;
  float decay = 0;
  float sustain = 1;
  float release = 0.05f;
  // Level at `t` seconds for a note held `held` seconds.
  float Level(float t, float held) const;
};

struct Filter {
  FilterType type = FilterType::LowPass;
  Sweep cutoff;
  float q = 0.7071f;
};

// One sounding voice: an oscillator through an envelope and filters.
struct Voice {
  Wave wave = Wave::Sine;
  float duty = 0.5f;           // square only: fraction of the period that is high
  float gain = 1;
  Envelope envelope;
  std::vector<Filter> filters;
  float vibratoRate = 0;       // Hz
  float vibratoDepth = 0;      // cents
};

// A voice at a fixed time: a sound effect's building block.
struct Layer {
  Voice voice;
  Sweep freq;                  // Hz over the held time
  float start = 0;             // seconds
  float duration = 0;          // seconds held; the release follows
};

struct Note {
  std::vector<float> freqs;    // empty: a rest; {0}: an unpitched hit (noise)
  float beats = 1;
  float velocity = 1;
};

// A voice playing a sequence of notes in time with the recipe's tempo.
struct Track {
  Voice voice;
  float startBeat = 0;
  int repeat = 1;
  float gate = 0.9f;           // fraction of each note's length that it is held
  float bend = 0;              // semitones each note glides by while held
  std::vector<Note> notes;
};

struct Echo {
  float delay = 0.2f;
  float feedback = 0.3f;
  float mix = 0.3f;
};

struct Recipe {
  std::string file;            // for messages
  std::string name;            // output stem
  uint64_t seed = 1;
  bool loop = false;
  float length = 0;            // seconds; 0: as long as the layers and tracks sound
  float bpm = 0;
  float gain = 1;
  std::optional<float> peakDb; // normalise the loudest sample to this level
  std::vector<Layer> layers;
  std::vector<Track> tracks;
  std::optional<Echo> echo;

  static Recipe Parse(const nlohmann::json& j, const std::string& file, const std::string& name);
  static Recipe ParseText(const std::string& text, const std::string& path);  // throws RecipeError
  static Recipe Load(const std::string& path);  // throws RecipeError
};

}  // namespace qm::synth
