/*
 * Turns a JSON sound recipe into a checked Recipe, and evaluates the sweeps and envelopes such
 * recipes hold. Load reads a file, ParseText parses its text, and Parse walks the tree with one
 * Reader per object, which carries the file name and path for error messages. The first problem
 * found throws a RecipeError, so a caller gets a complete recipe or none. Patterns are expanded
 * into plain notes while tracks are read, and the checks that span several fields come after that.
 */
#include "tools/synth/Recipe.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <set>
#include <sstream>

#include "engine/core/JsonDepth.h"

namespace qm::synth {

// x is the progress through the sweep, from 0 to 1. Halfway from 100 to 400 gives 200 when
// exponential, equal steps in pitch, and 250 when linear. An end at zero or below has no usable
// ratio, so the sweep is linear then.
float Sweep::At(float x) const {
  if (from == to) return from;
  x = std::clamp(x, 0.0f, 1.0f);
  if (exponential && from > 0 && to > 0) return from * std::pow(to / from, x);
  return from + (to - from) * x;
}

// Gives the loudness at t seconds into a note that is let go at `held` seconds.
float Envelope::Level(float t, float held) const {
  // Never a hard edge: the shortest attack and release keep every note free of clicks.
  const float a = std::max(attack, 0.002f);
  const float r = std::max(release, 0.002f);
  const bool even = shape == Shape::EqualPower;
  constexpr float kQuarter = 1.5707963f;
  // The level while the note is held: up to 1 over the attack, down to sustain over the decay. A
  // decay of 0 makes the second test fail, so nothing is divided by it.
  auto before = [&](float u) {
    if (u < a) return even ? std::sin(kQuarter * u / a) : u / a;
    if (u < a + decay) {
      // x falls from 1 to 0. Halfway through the decay with sustain 0.5, the natural shape is at
      // 0.5 + 0.5 * 0.25 = 0.625 and the equal-power one at 0.75.
      float x = 1 - (u - a) / decay;
      return sustain + (1 - sustain) * (even ? x : x * x);
    }
    return sustain;
  };
  if (t < 0) return 0;
  if (t < held) return before(t);
  float x = 1 - (t - held) / r;
  if (x <= 0) return 0;
  // The release scales the level reached at `held`, not the sustain level, so a note let go during
  // its attack fades without a jump. Halfway through, the factor is about 0.71 for equal power and
  // 0.25 for natural.
  return before(held) * (even ? std::sin(kQuarter * x) : x * x);
}

namespace {

using nlohmann::json;

// Reads one JSON object, knowing where it sits in the file, so every complaint names its field.
class Reader {
 public:
  Reader(const json& node, std::string file, std::string path) : j(node), file(std::move(file)), path(std::move(path)) {
    // The parameter `path` has been moved from by now and hides the member, hence this->path.
    if (!j.is_object()) Fail(this->path, "expected an object");
  }

  [[noreturn]] void Fail(const std::string& where, const std::string& what) const {
    throw RecipeError(file + ": " + (where.empty() ? "/" : where) + ": " + what);
  }
  std::string At(const std::string& key) const { return path + "/" + key; }
  // A key whose value is null counts as present, so it fails the type check instead of taking the
  // fallback.
  bool Has(const std::string& key) const { return j.contains(key); }
  // Throws the JSON library's own exception, not a RecipeError, if the key is absent, so callers
  // test Has first.
  const json& Get(const std::string& key) const { return j.at(key); }

  // Without this check a misspelt optional field would quietly take its default.
  void OnlyKeys(std::initializer_list<const char*> allowed) const {
    for (const auto& item : j.items()) {
      const std::string& key = item.key();
      if (std::none_of(allowed.begin(), allowed.end(), [&](const char* a) { return key == a; })) {
        std::string list;
        for (const char* a : allowed) list += (list.empty() ? "" : ", ") + std::string(a);
        Fail(At(key), "unknown field (known: " + list + ")");
      }
    }
  }

  // The fallback is returned as it is, without a range check.
  float Number(const std::string& key, float fallback, float min, float max) const {
    if (!Has(key)) return fallback;
    return NumberValue(Get(key), At(key), min, max);
  }
  float Required(const std::string& key, float min, float max) const {
    if (!Has(key)) Fail(At(key), "missing (a number from " + Show(min) + " to " + Show(max) + ")");
    return NumberValue(Get(key), At(key), min, max);
  }
  float NumberValue(const json& v, const std::string& where, float min, float max) const {
    if (!v.is_number()) Fail(where, "expected a number from " + Show(min) + " to " + Show(max) + ", got " + v.dump());
    // The range includes both ends and is tested after narrowing to float; 1e39 is infinite by
    // then and is refused.
    float f = v.get<float>();
    if (!std::isfinite(f) || f < min || f > max)
      Fail(where, "expected a number from " + Show(min) + " to " + Show(max) + ", got " + v.dump());
    return f;
  }
  bool Bool(const std::string& key, bool fallback) const {
    if (!Has(key)) return fallback;
    if (!Get(key).is_boolean()) Fail(At(key), "expected true or false, got " + Get(key).dump());
    return Get(key).get<bool>();
  }
  std::string Text(const std::string& key, const std::string& fallback) const {
    if (!Has(key)) return fallback;
    if (!Get(key).is_string()) Fail(At(key), "expected a string, got " + Get(key).dump());
    return Get(key).get<std::string>();
  }
  // A number, or [from, to] for a glide.
  Sweep SweepValue(const std::string& key, float min, float max) const {
    // The key must exist. The `exponential` flag is left at its default for the caller to set.
    const json& v = Get(key);
    Sweep s;
    if (v.is_array()) {
      if (v.size() != 2) Fail(At(key), "expected a number or [from, to]");
      s.from = NumberValue(v[0], At(key) + "/0", min, max);
      s.to = NumberValue(v[1], At(key) + "/1", min, max);
    } else {
      // Equal ends make Sweep::At return the value at once, so a plain number is a constant.
      s.from = s.to = NumberValue(v, At(key), min, max);
    }
    return s;
  }

  // A stream prints 0.25 where std::to_string would print 0.250000, which keeps the messages
  // short.
  static std::string Show(float f) {
    std::ostringstream o;
    o << f;
    return o.str();
  }

  // A reference, not a copy: the JSON node must outlive the reader.
  const json& j;
  std::string file;
  std::string path;
};

// The upper limit for filter cutoffs, layer frequencies and notes after transposition.
constexpr float kMaxHz = 20000;
constexpr float kMaxSeconds = 120;

Wave ParseWave(const Reader& r) {
  std::string w = r.Text("wave", "sine");
  if (w == "sine") return Wave::Sine;
  if (w == "square") return Wave::Square;
  if (w == "saw") return Wave::Saw;
  if (w == "triangle") return Wave::Triangle;
  if (w == "noise") return Wave::Noise;
  r.Fail(r.At("wave"), "expected sine, square, saw, triangle or noise, got \"" + w + "\"");
}

Envelope ParseEnvelope(const Reader& parent) {
  Envelope e;
  if (!parent.Has("envelope")) return e;
  Reader r(parent.Get("envelope"), parent.file, parent.At("envelope"));
  r.OnlyKeys({"shape", "attack", "decay", "sustain", "release"});
  std::string shape = r.Text("shape", "natural");
  if (shape == "equalpower") e.shape = Envelope::Shape::EqualPower;
  else if (shape != "natural") r.Fail(r.At("shape"), "expected natural or equalpower, got \"" + shape + "\"");
  // The struct's own values serve as fallbacks, so an envelope that gives one field keeps the
  // defaults for the others.
  e.attack = r.Number("attack", e.attack, 0, 30);
  e.decay = r.Number("decay", e.decay, 0, 30);
  e.sustain = r.Number("sustain", e.sustain, 0, 1);
  e.release = r.Number("release", e.release, 0, 30);
  return e;
}

Filter ParseFilter(const Reader& r) {
  r.OnlyKeys({"type", "cutoff", "q", "sweep"});
  Filter f;
  // The empty fallback matches no type, so leaving out "type" is an error.
  std::string type = r.Text("type", "");
  if (type == "lowpass") f.type = FilterType::LowPass;
  else if (type == "highpass") f.type = FilterType::HighPass;
  else if (type == "bandpass") f.type = FilterType::BandPass;
  else r.Fail(r.At("type"), "expected lowpass, highpass or bandpass, got \"" + type + "\"");
  if (!r.Has("cutoff")) r.Fail(r.At("cutoff"), "missing (Hz, or [from, to])");
  f.cutoff = r.SweepValue("cutoff", 10, kMaxHz);
  f.q = r.Number("q", f.q, 0.1f, 30);
  std::string sweep = r.Text("sweep", "exp");
  if (sweep != "exp" && sweep != "linear") r.Fail(r.At("sweep"), "expected exp or linear");
  // Set after SweepValue, whose result replaces the whole Sweep, flag included.
  f.cutoff.exponential = sweep == "exp";
  return f;
}

// Fields shared by layers and tracks: the sound of the voice.
Voice ParseVoice(const Reader& r) {
  // Does not check for unknown keys, as layers and tracks allow different ones; ParseLayer and
  // ParseTrack do that before calling here.
  Voice v;
  v.wave = ParseWave(r);
  v.duty = r.Number("duty", v.duty, 0.05f, 0.95f);
  v.gain = r.Number("gain", v.gain, 0, 4);
  v.envelope = ParseEnvelope(r);
  v.vibratoRate = r.Number("vibratoRate", 0, 0, 40);
  v.vibratoDepth = r.Number("vibratoDepth", 0, 0, 1200);
  if (r.Has("filters")) {
    const json& list = r.Get("filters");
    if (!list.is_array()) r.Fail(r.At("filters"), "expected a list of filters");
    for (size_t i = 0; i < list.size(); ++i)
      v.filters.push_back(ParseFilter(Reader(list[i], r.file, r.At("filters") + "/" + std::to_string(i))));
  }
  return v;
}

Layer ParseLayer(const Reader& r) {
  r.OnlyKeys({"wave", "duty", "gain", "envelope", "filters", "vibratoRate", "vibratoDepth", "freq", "sweep", "start",
              "duration"});
  Layer l;
  l.voice = ParseVoice(r);
  // The voice has to be read first, because its wave decides whether a frequency may be left out.
  if (r.Has("freq")) l.freq = r.SweepValue("freq", 1, kMaxHz);
  else if (l.voice.wave != Wave::Noise) r.Fail(r.At("freq"), "missing (Hz, or [from, to]); only noise needs none");
  std::string sweep = r.Text("sweep", "exp");
  if (sweep != "exp" && sweep != "linear") r.Fail(r.At("sweep"), "expected exp or linear");
  l.freq.exponential = sweep == "exp";
  l.start = r.Number("start", 0, 0, kMaxSeconds);
  l.duration = r.Required("duration", 0, kMaxSeconds);
  return l;
}

float NoteFrequency(const std::string& name, const Reader& r, const std::string& where) {
  // Semitones above C, indexed by letter from A, since octave numbers change at C and not at A.
  static const int kSemis[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (name.size() >= 2 && name[0] >= 'A' && name[0] <= 'G') {
    // Accidentals may leave 0..11: Cb gives -1, which lands on the B of the octave below.
    int semi = kSemis[name[0] - 'A'];
    size_t i = 1;
    if (name[i] == '#') ++semi, ++i;
    else if (name[i] == 'b') --semi, ++i;
    // False when nothing follows the letter and accidental, so "C#" reaches the error at the end.
    if (i < name.size()) {
      std::string octave = name.substr(i);
      char* end = nullptr;
      long oct = std::strtol(octave.c_str(), &end, 10);
      if (end && *end == '\0' && oct >= 0 && oct <= 9) {
        // A4 is 12 * 5 + 9 = 69, exactly 440 Hz. Bb5 is 12 * 6 + 10 = 82, about 932 Hz.
        int midi = static_cast<int>(12 * (oct + 1)) + semi;
        return 440.0f * std::pow(2.0f, (midi - 69) / 12.0f);
      }
    }
  }
  r.Fail(where, "expected a note such as C4, F#3 or Bb5, \"-\" for a rest or \"x\" for a hit, got \"" + name + "\"");
}

// "C4 1", "C4+E4+G4 2 0.8", "- 0.5", "x 0.25": pitch(es), beats, velocity.
Note ParseNote(const json& v, const Reader& r, const std::string& where, Wave wave) {
  if (!v.is_string()) r.Fail(where, "expected a note string such as \"C4 1\", got " + v.dump());
  std::istringstream in(v.get<std::string>());
  std::string pitch, beats, velocity, extra;
  in >> pitch >> beats >> velocity >> extra;
  // `extra` catches a fourth word, so a note with too many parts is refused, not cut short.
  if (pitch.empty() || beats.empty() || !extra.empty())
    r.Fail(where, "expected \"pitch beats [velocity]\", got \"" + v.get<std::string>() + "\"");
  Note n;
  auto number = [&](const std::string& s, float min, float max) {
    char* end = nullptr;
    float f = std::strtof(s.c_str(), &end);
    // strtof stops at the first character it cannot use; requiring the end of the string there
    // refuses "1s".
    if (!end || *end != '\0' || !std::isfinite(f) || f < min || f > max)
      r.Fail(where, "expected a number from " + Reader::Show(min) + " to " + Reader::Show(max) + ", got \"" + s + "\"");
    return f;
  };
  n.beats = number(beats, 0.001f, 256);
  if (!velocity.empty()) n.velocity = number(velocity, 0, 1);
  // A rest has no frequencies, but its beats still move the track on.
  if (pitch == "-") return n;
  if (pitch == "x") {
    if (wave != Wave::Noise) r.Fail(where, "an unpitched hit \"x\" needs a noise voice");
    // The single 0 tells a hit from a rest, whose list is empty.
    n.freqs = {0};
    return n;
  }
  std::stringstream parts(pitch);
  // Splits a chord, so "C4+E4+G4" becomes one note with three frequencies. An empty name, as in
  // "C4++E4", is refused by NoteFrequency.
  std::string one;
  while (std::getline(parts, one, '+')) n.freqs.push_back(NoteFrequency(one, r, where));
  return n;
}

// A track's notes may name a pattern from the recipe's "patterns" table instead of a note:
// {"pattern": "verse", "repeat": 2, "transpose": -5, "velocity": 0.8}. A long piece is then its
// sections written once and arranged, rather than thousands of hand-copied notes.
struct Arrangement {
  // Null when the recipe has no "patterns" table.
  const json* patterns = nullptr;
  Wave wave = Wave::Sine;
  // Shared by all tracks of a recipe, whereas `open` starts empty for each track.
  std::set<std::string>* used = nullptr;
  std::vector<std::string> open;  // the patterns being expanded, outermost first
};

// Far more than any piece needs; a slip such as nested repeats of 256 stops here, not in the renderer.
constexpr size_t kMaxNotes = 100000;

// Declared ahead because AppendNotes and AppendPattern call each other, one level deeper for each
// nested pattern.
void AppendNotes(const json& list, const std::string& where, const Reader& r, float transpose, float velocity,
                 Arrangement& a, std::vector<Note>& out);

void AppendPattern(const Reader& ref, float transpose, float velocity, Arrangement& a, std::vector<Note>& out) {
  ref.OnlyKeys({"pattern", "repeat", "transpose", "velocity"});
  if (!ref.Has("pattern")) ref.Fail(ref.At("pattern"), "missing (the name of one of \"patterns\")");
  const std::string name = ref.Text("pattern", "");
  if (!a.patterns || !a.patterns->contains(name)) ref.Fail(ref.At("pattern"), "no pattern named \"" + name + "\"");
  // Stops endless recursion: if a names b and b names a, `open` holds a and b when a comes up
  // again. Using a pattern twice in a row is fine, as each use is popped when it ends.
  if (std::find(a.open.begin(), a.open.end(), name) != a.open.end())
    ref.Fail(ref.At("pattern"), "pattern \"" + name + "\" would contain itself");
  // Fractions are cut off, so 2.9 repeats twice.
  const int repeat = static_cast<int>(ref.Number("repeat", 1, 1, 256));
  const float shift = ref.Number("transpose", 0, -48, 48);
  const float scale = ref.Number("velocity", 1, 0, 1);
  a.used->insert(name);
  a.open.push_back(name);
  for (int k = 0; k < repeat; ++k) {
    // Nested transpositions add and velocities multiply: -5 inside 12 gives 7, and 0.8 inside 0.5
    // gives 0.4. Errors in the notes point into the patterns table, where the text to correct
    // stands, not at the reference.
    AppendNotes(a.patterns->at(name), "/patterns/" + name, ref, transpose + shift, velocity * scale, a, out);
    // Tested after each pass, so nested repeats stop early instead of first filling memory. Rests
    // count as notes here.
    if (out.size() > kMaxNotes)
      ref.Fail(ref.At("repeat"), "the track grows past " + std::to_string(kMaxNotes) + " notes");
  }
  a.open.pop_back();
}

void AppendNotes(const json& list, const std::string& where, const Reader& r, float transpose, float velocity,
                 Arrangement& a, std::vector<Note>& out) {
  for (size_t i = 0; i < list.size(); ++i) {
    const std::string at = where + "/" + std::to_string(i);
    if (list[i].is_object()) {
      AppendPattern(Reader(list[i], r.file, at), transpose, velocity, a, out);
      continue;
    }
    Note n = ParseNote(list[i], r, at, a.wave);
    // A hit's 0 Hz stays 0, so hits pass through a transposition unchanged.
    for (float& hz : n.freqs) {
      // Twelve semitones double the frequency; -5 takes 440 Hz to about 330 Hz.
      hz *= std::pow(2.0f, transpose / 12);
      if (hz > kMaxHz) r.Fail(at, "transposed past " + Reader::Show(kMaxHz) + " Hz");
    }
    // Scales the note's own velocity; a track starts from 1, which leaves it unchanged.
    n.velocity *= velocity;
    out.push_back(n);
  }
}

Track ParseTrack(const Reader& r, const json* patterns, std::set<std::string>& used) {
  r.OnlyKeys({"wave", "duty", "gain", "envelope", "filters", "vibratoRate", "vibratoDepth", "start", "repeat", "gate",
              "bend", "notes"});
  Track t;
  t.voice = ParseVoice(r);
  t.startBeat = r.Number("start", 0, 0, 4096);
  // Kept as a count: the notes are stored once however often the track repeats, unlike a pattern's
  // repeat, which copies them.
  t.repeat = static_cast<int>(r.Number("repeat", 1, 1, 256));
  t.gate = r.Number("gate", t.gate, 0.01f, 4);
  t.bend = r.Number("bend", 0, -48, 48);
  if (!r.Has("notes") || !r.Get("notes").is_array() || r.Get("notes").empty())
    r.Fail(r.At("notes"), "expected a list of notes such as [\"C4 1\", \"- 1\"]");
  // The voice must be parsed by now, since its wave decides whether "x" is allowed.
  Arrangement a{patterns, t.voice.wave, &used, {}};
  AppendNotes(r.Get("notes"), r.At("notes"), r, 0, 1, a, t.notes);
  return t;
}

// The table is only checked for shape here; its notes are read where tracks use them, since
// what a note may be (a hit needs a noise voice) depends on the track.
const json* CheckPatterns(const Reader& r) {
  // The returned pointer leads into the caller's JSON document, which must stay alive until the
  // tracks have been read.
  if (!r.Has("patterns")) return nullptr;
  const json& table = r.Get("patterns");
  if (!table.is_object()) r.Fail(r.At("patterns"), "expected an object of named note lists");
  for (auto& [name, notes] : table.items()) {
    // Names become part of error paths such as /patterns/verse, so a slash in one would make the
    // path ambiguous.
    const bool plain = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
      return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
    });
    if (!plain) r.Fail(r.At("patterns"), "a pattern name uses letters, digits, _ and -, got \"" + name + "\"");
    if (!notes.is_array() || notes.empty())
      r.Fail(r.At("patterns") + "/" + name, "expected a list of notes such as [\"C4 1\", \"- 1\"]");
  }
  return &table;
}

}  // namespace

Recipe Recipe::Parse(const json& j, const std::string& file, const std::string& name) {
  Reader r(j, file, "");
  r.OnlyKeys({"description", "seed", "loop", "length", "bpm", "bars", "beatsPerBar", "gain", "peak", "layers", "tracks",
              "patterns", "echo"});
  Recipe rec;
  rec.file = file;
  rec.name = name;
  rec.seed = static_cast<uint64_t>(r.Number("seed", 1, 0, 4294967295.0f));
  rec.loop = r.Bool("loop", false);
  rec.bpm = r.Number("bpm", 0, 0, 400);
  rec.gain = r.Number("gain", 1, 0, 16);
  // Stored only if given, so a recipe without a peak stays distinct from one that asks for 0.
  if (r.Has("peak")) rec.peakDb = r.Number("peak", 0, -40, 0);
  // The result is dropped; the call is there to refuse a description that is not a string.
  r.Text("description", "");
  if (r.Has("bars")) {
    // Also keeps the division by bpm below from dividing by zero.
    if (rec.bpm <= 0) r.Fail(r.At("bars"), "needs \"bpm\" to be set");
    if (r.Has("length")) r.Fail(r.At("bars"), "give either \"length\" or \"bars\", not both");
    float bars = r.Number("bars", 0, 0.25f, 256);
    // 8 bars of 4 beats at 120 beats per minute last 8 * 4 * 60 / 120 = 16 seconds.
    rec.length = bars * r.Number("beatsPerBar", 4, 1, 16) * 60.0f / rec.bpm;
  } else {
    rec.length = r.Number("length", 0, 0, kMaxSeconds);
  }
  if (rec.loop && rec.length <= 0) r.Fail(r.At("length"), "a loop needs its length (\"length\" or \"bars\")");

  // Appends one parsed item per list entry, with the index in its path, as in /layers/2. A missing
  // key leaves the list empty.
  auto readList = [&](const char* key, auto parse, auto& out) {
    if (!r.Has(key)) return;
    const json& list = r.Get(key);
    if (!list.is_array()) r.Fail(r.At(key), "expected a list");
    for (size_t i = 0; i < list.size(); ++i) out.push_back(parse(Reader(list[i], file, r.At(key) + "/" + std::to_string(i))));
  };
  readList("layers", ParseLayer, rec.layers);
  const json* patterns = CheckPatterns(r);
  // Filled while the tracks are read, so the unused-pattern check has to follow them. A pattern
  // reached through another counts as used too.
  std::set<std::string> used;
  readList("tracks", [&](const Reader& t) { return ParseTrack(t, patterns, used); }, rec.tracks);
  if (patterns)
    for (auto& [name, notes] : patterns->items())
      if (!used.count(name)) r.Fail(r.At("patterns") + "/" + name, "not used by any track");
  if (rec.layers.empty() && rec.tracks.empty()) r.Fail("/layers", "a recipe needs at least one layer or track");
  if (!rec.tracks.empty() && rec.bpm <= 0) r.Fail("/bpm", "tracks need a tempo (beats per minute)");
  if (rec.loop) {
    // Tails may run over the end and wrap, but a part written too long would quietly land on
    // the loop's first bars.
    const float loopBeats = rec.length * rec.bpm / 60;
    // Compares in beats: a 16 second loop at 120 beats per minute holds 32. A track starting at
    // beat 4 with 14 beats played twice ends at 4 + 28 = 32 and just fits.
    for (size_t i = 0; i < rec.tracks.size(); ++i) {
      const Track& t = rec.tracks[i];
      float beats = 0;
      // A chord is one note, so its beats count once however many pitches it has.
      for (const Note& n : t.notes) beats += n.beats;
      const float end = t.startBeat + beats * static_cast<float>(t.repeat);
      // The small margin absorbs rounding from adding up many fractional beats.
      if (end > loopBeats + 1e-3f)
        r.Fail("/tracks/" + std::to_string(i), "its notes run to beat " + Reader::Show(end) +
                                                   ", past the loop's end at beat " + Reader::Show(loopBeats));
    }
    // Looks at the start alone, so a layer may still sound past the loop's end.
    for (size_t i = 0; i < rec.layers.size(); ++i)
      if (rec.layers[i].start >= rec.length)
        r.Fail("/layers/" + std::to_string(i) + "/start", "starts at or past the loop's end");
  }
  if (r.Has("echo")) {
    // Built here and not through readList, as the echo is a single object; rec.echo is left
    // untouched when the key is absent.
    Reader e(r.Get("echo"), file, "/echo");
    e.OnlyKeys({"delay", "feedback", "mix"});
    Echo echo;
    echo.delay = e.Required("delay", 0.001f, 2);
    echo.feedback = e.Number("feedback", echo.feedback, 0, 0.9f);
    echo.mix = e.Number("mix", echo.mix, 0, 1);
    rec.echo = echo;
  }
  return rec;
}

// `path` is not opened here: it labels the errors and supplies the recipe's name, so
// "sounds/door.json" gives "door". The depth is tested on the raw text, before a tree is built
// from it.
Recipe Recipe::ParseText(const std::string& text, const std::string& path) {
  if (JsonDepth::IsTooDeep(text))
    throw RecipeError(path + ": /: nested deeper than " + std::to_string(JsonDepth::Limit) + " levels");
  // Without exceptions the library reports a number no double holds (1e400) as it does bad syntax.
  json j = json::parse(text, nullptr, false);
  if (j.is_discarded()) throw RecipeError(path + ": /: not valid JSON");
  return Parse(j, path, std::filesystem::path(path).stem().string());
}

Recipe Recipe::Load(const std::string& path) {
  // With an error code is_directory does not throw; for a missing path it returns false, and the
  // failed open below reports it.
  std::error_code ec;
  // On Linux a folder can be opened as a stream and fails only when read, which would end in a
  // misleading complaint about invalid JSON.
  if (std::filesystem::is_directory(path, ec)) throw RecipeError(path + ": is a folder, not a file");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw RecipeError(path + ": cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  return ParseText(text.str(), path);
}

}  // namespace qm::synth
