/*
 * Renders a recipe to mono float samples and rounds those to 16 bits. Events flattens layers and
 * tracks into timed events, and RenderEvent adds each one into a shared buffer that grows as
 * needed; the echo is then mixed in. After that a looping recipe is folded onto its own start,
 * while any other is high-passed and faded out. Scaling comes last, because the peak it measures
 * must include all those steps.
 */
#include "tools/synth/Renderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <sstream>

#include "tools/synth/Biquad.h"

namespace qm::synth {

namespace {

constexpr float kSr = static_cast<float>(Renderer::kSampleRate);

// One note of one voice, placed in time.
struct Event {
  // Points into the recipe's layers or tracks, so the recipe must outlive the event and stay
  // unchanged meanwhile.
  const Voice* voice = nullptr;
  Sweep freq;
  float start = 0;
  float held = 0;
  float velocity = 1;
  uint64_t seed = 0;
};

uint64_t SplitMix(uint64_t& state) {
  uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Softens the step of a square or saw so high notes do not alias into a buzz.
float PolyBlep(float phase, float inc) {
  // Just after a step the result climbs from -1 to 0, just before it from 0 to 1. Subtracted from
  // a saw, both sides meet in the middle: at phase 0 that is -1 - (-1) = 0.
  if (phase < inc) {
    float t = phase / inc;
    return t + t - t * t - 1;
  }
  if (phase > 1 - inc) {
    float t = (phase - 1) / inc;
    return t * t + t + t + 1;
  }
  return 0;
}

float Oscillate(const Voice& v, float phase, float inc, uint64_t& rng) {
  switch (v.wave) {
    case Wave::Sine:
      return std::sin(2 * std::numbers::pi_v<float> * phase);
    case Wave::Square: {
      float s = phase < v.duty ? 1.0f : -1.0f;
      s += PolyBlep(phase, inc);
      // The falling step sits at `duty`, so its phase is counted from there and wrapped: duty 0.25
      // at phase 0.1 gives 0.85.
      float fall = phase - v.duty;
      if (fall < 0) fall += 1;
      return s - PolyBlep(fall, inc);
    }
    case Wave::Saw:
      return 2 * phase - 1 - PolyBlep(phase, inc);
    case Wave::Triangle: {
      // Starts at zero and rises, like the sine.
      float p = phase + 0.75f;
      if (p >= 1) p -= 1;
      return 4 * std::fabs(p - 0.5f) - 1;
    }
    case Wave::Noise:
      // The top 24 bits divided by 2^23 give 0 to just under 2, hence noise from -1 to just under
      // 1.
      return static_cast<float>(SplitMix(rng) >> 40) / static_cast<float>(1 << 23) - 1;
  }
  return 0;
}

void RenderEvent(const Event& e, std::vector<float>& out) {
  const Voice& v = *e.voice;
  const float sounding = e.held + std::max(v.envelope.release, 0.002f);
  const size_t first = static_cast<size_t>(std::lround(e.start * kSr));
  const size_t count = static_cast<size_t>(std::ceil(sounding * kSr));
  if (out.size() < first + count) out.resize(first + count, 0);
  std::vector<Biquad> filters(v.filters.size());
  uint64_t rng = e.seed;
  float phase = 0;
  for (size_t k = 0; k < count; ++k) {
    const float t = static_cast<float>(k) / kSr;
    // Filters glide over the whole sounding time, the pitch over the held time.
    if (k % 16 == 0)
      for (size_t i = 0; i < filters.size(); ++i)
        filters[i].Set(v.filters[i].type, v.filters[i].cutoff.At(t / sounding), v.filters[i].q, kSr);
    float f = e.freq.At(e.held > 0 ? t / e.held : 1);
    if (v.vibratoDepth > 0)
      f *= std::pow(2.0f, v.vibratoDepth / 1200 * std::sin(2 * std::numbers::pi_v<float> * v.vibratoRate * t));
    // At most half a cycle per sample, so a single subtraction wraps the phase. The 1e-6 floor
    // reaches only Oscillate: a 0 Hz hit keeps its phase still.
    const float inc = std::min(f / kSr, 0.5f);
    float y = Oscillate(v, phase, std::max(inc, 1e-6f), rng);
    phase += inc;
    if (phase >= 1) phase -= 1;
    for (Biquad& b : filters) y = b.Process(y);
    out[first + k] += y * v.envelope.Level(t, e.held) * v.gain * e.velocity;
  }
}

std::vector<Event> Events(const Recipe& r) {
  std::vector<Event> events;
  // Seeds are drawn in order, layers first, so inserting a layer changes the seed of every later
  // event.
  uint64_t seeder = r.seed * 0x2545F4914F6CDD1Dull + 1;
  for (const Layer& l : r.layers) events.push_back({&l.voice, l.freq, l.start, l.duration, 1, SplitMix(seeder)});
  const float beat = r.bpm > 0 ? 60.0f / r.bpm : 0;
  for (const Track& t : r.tracks) {
    float at = t.startBeat;
    for (int rep = 0; rep < t.repeat; ++rep) {
      for (const Note& n : t.notes) {
        for (float hz : n.freqs) {
          Sweep s{hz, hz * std::pow(2.0f, t.bend / 12), true};
          // At 120 bpm a beat is 0.5 s, so a one-beat note with gate 0.9 is held for 0.45 s.
          events.push_back({&t.voice, s, at * beat, n.beats * t.gate * beat, n.velocity, SplitMix(seeder)});
        }
        // The gate does not shorten the step. Notes of a chord share one start, and a rest only
        // moves time on.
        at += n.beats;
      }
    }
  }
  return events;
}

// Echoes go on until they are 60 dB down.
float EchoTail(const Echo& e) {
  if (e.mix <= 0) return 0;
  if (e.feedback <= 0) return e.delay;
  // Echo k has level mix * feedback^(k-1). With mix 0.3, feedback 0.3 and delay 0.2 the sixth is
  // the first below 0.001, giving 1.2 s.
  return e.delay * std::ceil(std::log(0.001f / e.mix) / std::log(e.feedback) + 1);
}

void ApplyEcho(const Echo& e, std::vector<float>& buf) {
  const size_t d = static_cast<size_t>(std::lround(e.delay * kSr));
  std::vector<float> wet(buf.size(), 0);
  // Must run upwards: each echo feeds on the wet sample one delay earlier. `buf` stays dry until
  // the next loop.
  for (size_t n = d; n < buf.size(); ++n) wet[n] = buf[n - d] + e.feedback * wet[n - d];
  for (size_t n = 0; n < buf.size(); ++n) buf[n] += e.mix * wet[n];
}

std::string Db(float linear) {
  std::ostringstream o;
  o.setf(std::ios::fixed);
  o.precision(1);
  o << std::showpos << 20 * std::log10(linear) << " dBFS";
  return o.str();
}

}  // namespace

std::vector<float> Renderer::Render(const Recipe& r) {
  std::vector<float> buf;
  for (const Event& e : Events(r)) RenderEvent(e, buf);
  const float tail = r.echo ? EchoTail(*r.echo) : 0;
  // ApplyEcho keeps the buffer's size, so room for the tail has to be added first.
  buf.resize(buf.size() + static_cast<size_t>(std::ceil(tail * kSr)), 0);
  if (r.echo) ApplyEcho(*r.echo, buf);

  std::vector<float> out;
  if (r.loop) {
    // Played end to end, whatever sounds past the loop's end overlaps its next start.
    const size_t length = static_cast<size_t>(std::lround(r.length * kSr));
    out.assign(length, 0);
    for (size_t i = 0; i < buf.size(); ++i) out[i % length] += buf[i];
    double mean = 0;
    for (float s : out) mean += s;
    mean /= static_cast<double>(length);
    // Removing a constant leaves the loop's seam as it was; a running filter would start from rest
    // and upset it.
    for (float& s : out) s -= static_cast<float>(mean);
  } else {
    // A gentle high-pass at 15 Hz keeps the speaker centred after lopsided waves.
    const float coef = 1 - 2 * std::numbers::pi_v<float> * 15 / kSr;
    float prevIn = 0, prevOut = 0;
    for (float& s : buf) {
      float y = s - prevIn + coef * prevOut;
      prevIn = s;
      prevOut = y;
      s = y;
    }
    // Without a set length, 441 zero samples (10 ms) are appended, so the fade below falls on
    // padding and not on the sound.
    size_t length = r.length > 0 ? static_cast<size_t>(std::lround(r.length * kSr)) : buf.size() + 441;
    buf.resize(length, 0);
    // A cut-short tail ends in a 10 ms fade rather than a click.
    const size_t fade = std::min<size_t>(441, length);
    for (size_t i = 0; i < fade; ++i) buf[length - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
    out = std::move(buf);
  }

  float peak = 0;
  for (float s : out) peak = std::max(peak, std::fabs(s));
  if (peak <= 0) throw RecipeError(r.file + ": /layers: the recipe renders silence");
  // A set peak replaces the gain: -20 dB with a measured peak of 0.5 gives 0.1 / 0.5 = 0.2.
  const float scale = r.peakDb ? std::pow(10.0f, *r.peakDb / 20) / peak : r.gain;
  // Full scale itself is fine: past it by more than half a 16-bit step is not.
  if (peak * scale > 1.0f + 0.5f / 32767)
    throw RecipeError(r.file + ": /gain: the mix peaks at " + Db(peak * scale) +
                      " and would clip; lower \"gain\" or set \"peak\"");
  for (float& s : out) s *= scale;
  return out;
}

std::vector<int16_t> Renderer::ToPcm16(const std::vector<float>& samples) {
  std::vector<int16_t> pcm(samples.size());
  for (size_t i = 0; i < samples.size(); ++i)
    pcm[i] = static_cast<int16_t>(std::clamp(std::lround(samples[i] * 32767.0f), -32767l, 32767l));
  return pcm;
}

}  // namespace qm::synth
