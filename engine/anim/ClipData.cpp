/*
 * Turns the JSON of a clip file into a ClipSet and works out a timeline's value at a given moment.
 * Parse makes one LoadContext for the file, hands it to a ClipReader and lets ReadClip fill each
 * clip through that reader. Problems are noted in the context while reading goes on, so one run
 * can report several, but a single error makes Parse drop the whole set. The reader refuses a key
 * that goes back in time, and the sampling half depends on that order when it looks for the two
 * keys around a moment.
 */
#include "engine/anim/ClipData.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "engine/reflect/FieldCodec.h"
#include "engine/reflect/LoadContext.h"
#include "engine/reflect/Prefab.h"

namespace qm {

// The pointer leads into the `clips` vector, so it holds only while this set is alive and no clip
// is added or removed.
const Clip* ClipSet::Find(const std::string& name) const {
  const int i = IndexOf(name);
  return i < 0 ? nullptr : &clips[static_cast<size_t>(i)];
}

// Gives the first match; Parse refuses a second clip of the same name, so in a parsed set it is
// also the only one.
int ClipSet::IndexOf(const std::string& name) const {
  for (size_t i = 0; i < clips.size(); ++i)
    if (clips[i].name == name) return static_cast<int>(i);
  return -1;
}

namespace {

// Checked access to JSON values. A failed check notes an error under the value's path in the
// shared context and returns false, so the caller can skip the entry or carry on. The context is
// held by reference and must outlive the reader.
class ClipReader {
 public:
  explicit ClipReader(LoadContext& c) : ctx(c) {}

  // Makes a misspelt key an error; otherwise it would be passed over in silence, since the readers
  // look only for the keys they know. `obj` must already have passed Object.
  void KnownKeys(const Json& obj, const std::string& path, std::initializer_list<const char*> keys) {
    for (const auto& item : obj.items()) {
      const std::string& key = item.key();
      if (std::none_of(keys.begin(), keys.end(), [&](const char* k) { return key == k; }))
        ctx.Error(path + "/" + key, "unknown key");
    }
  }
  bool Object(const Json& j, const std::string& path) {
    if (j.is_object()) return true;
    ctx.Error(path, "expected an object, got " + LoadContext::Describe(j));
    return false;
  }
  bool Array(const Json& j, const std::string& path, const char* what) {
    if (j.is_array()) return true;
    ctx.Error(path, std::string("expected a list of ") + what + ", got " + LoadContext::Describe(j));
    return false;
  }
  // A missing optional number counts as success and leaves `out` as it was, so a caller puts its
  // default there first.
  bool Number(const Json& obj, const char* key, float& out, const std::string& path, bool required) {
    if (!obj.contains(key)) {
      if (required) ctx.Error(path + "/" + key, "missing number");
      return !required;
    }
    // The type test comes first because get<float> throws on a text. The finite test is made on
    // the float: 1e39 fits the double in the JSON but becomes infinity as a float, and is refused.
    if (!obj[key].is_number() || !std::isfinite(obj[key].get<float>())) {
      ctx.Error(path + "/" + key, "expected a number, got " + LoadContext::Describe(obj[key]));
      return false;
    }
    out = obj[key].get<float>();
    return true;
  }
  bool Int(const Json& obj, const char* key, int& out, const std::string& path) {
    if (!obj.contains(key)) return true;
    // 2.0 is refused as well as 2.5, because a JSON number written with a fraction is stored as a
    // floating value.
    if (!obj[key].is_number_integer()) {
      ctx.Error(path + "/" + key, "expected a whole number, got " + LoadContext::Describe(obj[key]));
      return false;
    }
    out = obj[key].get<int>();
    return true;
  }
  bool String(const Json& obj, const char* key, std::string& out, const std::string& path, bool required) {
    if (!obj.contains(key)) {
      if (required) ctx.Error(path + "/" + key, "missing text");
      return !required;
    }
    if (!obj[key].is_string()) {
      ctx.Error(path + "/" + key, "expected a text, got " + LoadContext::Describe(obj[key]));
      return false;
    }
    out = obj[key].get<std::string>();
    if (required && out.empty()) {
      ctx.Error(path + "/" + key, "must not be empty");
      return false;
    }
    return true;
  }
  ClipCurve Curve(const Json& k, const std::string& path) {
    if (!k.contains("curve")) return ClipCurve::Linear;
    // A curve that is not a string takes the same way as an unknown name, down to the error.
    // Linear is returned there so that the caller can go on and find further errors.
    const std::string c = k["curve"].is_string() ? k["curve"].get<std::string>() : "";
    if (c == "linear") return ClipCurve::Linear;
    if (c == "stepped") return ClipCurve::Stepped;
    if (c == "ease") return ClipCurve::Ease;
    ctx.Error(path + "/curve", "expected \"linear\", \"stepped\" or \"ease\", got " + LoadContext::Describe(k["curve"]));
    return ClipCurve::Linear;
  }

  // A key's time: not negative and not before the key ahead of it.
  bool Time(const Json& k, float& out, float previous, const std::string& path) {
    if (!Number(k, "time", out, path, true)) return false;
    if (out < 0) {
      ctx.Error(path + "/time", "must not be negative");
      return false;
    }
    // Only a strictly earlier time is refused. Two keys may share a time to make a jump: with 5
    // and then 9 both at 1 s, the value runs towards 5 before that moment and starts from 9 after
    // it.
    if (out < previous) {
      ctx.Error(path + "/time", "comes before the key ahead of it");
      return false;
    }
    return true;
  }

  // Reads a timeline of keys whose "value" `readValue` takes; returns the last key's time.
  template <class Key, class F>
  float Timeline(const Json& track, const char* key, std::vector<Key>& out, const std::string& path, F&& readValue) {
    // Stays 0 for an absent or empty timeline, which leaves the caller's running maximum
    // unchanged.
    float last = 0;
    if (!track.contains(key)) return last;
    const std::string tp = path + "/" + key;
    if (!Array(track[key], tp, "keys")) return last;
    float previous = 0;
    for (size_t i = 0; i < track[key].size(); ++i) {
      const Json& k = track[key][i];
      const std::string kp = tp + "/" + std::to_string(i);
      if (!Object(k, kp)) continue;
      KnownKeys(k, kp, {"time", "value", "curve"});
      Key entry{};
      if (!Time(k, entry.time, previous, kp)) continue;
      // Tested here because the `readValue` callbacks index "value" directly, and a const Json
      // must not be indexed by a key it lacks.
      if (!k.contains("value")) {
        ctx.Error(kp + "/value", "missing value");
        continue;
      }
      if (!readValue(entry, k, kp)) continue;
      // Moves on only for a key that was kept. With times 0.5, 0.2 and 0.7, the 0.2 is reported
      // and 0.7 is then measured against 0.5.
      previous = last = entry.time;
      out.push_back(entry);
    }
    return last;
  }

  LoadContext& ctx;
};

float Eased(ClipCurve curve, float t) {
  switch (curve) {
    case ClipCurve::Stepped:
      return 0;
    case ClipCurve::Ease:
      return t * t * (3 - 2 * t);
    case ClipCurve::Linear:
      break;
  }
  return t;
}

// The pair of keys around `time` and how far between them it lies (eased).
template <class Key, class Mix>
auto Sample(const std::vector<Key>& keys, float time, Mix&& mix) {
  // `keys` must not be empty, as front() and back() are read unchecked. These two returns also
  // guarantee that the search below stops at a key inside the list, since the last key lies after
  // `time`.
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  size_t i = 1;
  while (keys[i].time < time) ++i;
  const Key& a = keys[i - 1];
  const Key& b = keys[i];
  const float span = b.time - a.time;
  // With keys of 10 at 1 s and 20 at 3 s, a time of 2.5 gives 1.5 / 2 = 0.75, so a linear curve
  // yields 17.5. The curve is taken from the earlier key `a`; the last key's curve is never used.
  const float t = span > 0 ? (time - a.time) / span : 1;
  return mix(a.value, b.value, Eased(a.curve, t));
}

// Fills `clip` from one entry of the list. Failed reads are mostly not acted on here, because the
// noted error is enough for Parse to throw the clip away.
void ReadClip(ClipReader& r, const Json& cj, const std::string& p, Clip& clip) {
  r.KnownKeys(cj, p, {"name", "duration", "loop", "tracks", "events"});
  r.String(cj, "name", clip.name, p, true);
  if (cj.contains("loop")) {
    if (cj["loop"].is_boolean())
      clip.loop = cj["loop"].get<bool>();
    else
      r.ctx.Error(p + "/loop", "expected true or false, got " + LoadContext::Describe(cj["loop"]));
  }
  // The latest time of any accepted key or event in the clip, gathered across all tracks; it
  // becomes the default duration.
  float lastKey = 0;
  if (cj.contains("tracks") && r.Array(cj["tracks"], p + "/tracks", "tracks")) {
    for (size_t i = 0; i < cj["tracks"].size(); ++i) {
      const Json& tj = cj["tracks"][i];
      const std::string tp = p + "/tracks/" + std::to_string(i);
      if (!r.Object(tj, tp)) continue;
      r.KnownKeys(tj, tp, {"target", "position", "rotation", "scale", "color", "active"});
      ClipTrack track;
      r.String(tj, "target", track.target, tp, true);
      auto vec2 = [&](ClipVec2Key& k, const Json& kj, const std::string& kp) {
        // A context of its own tells whether this one value failed; r.ctx may already hold errors
        // from earlier keys, and asking it would reject good ones too. The errors are then merged
        // so that they still reach the caller.
        LoadContext local(r.ctx.file);
        FieldCodec<Vec2>::Read(k.value, kj["value"], local, kp + "/value");
        r.ctx.MergeErrors(local);
        k.curve = r.Curve(kj, kp);
        return !local.HasErrors();
      };
      lastKey = std::max(lastKey, r.Timeline(tj, "position", track.position, tp, vec2));
      lastKey = std::max(lastKey, r.Timeline(tj, "scale", track.scale, tp, vec2));
      lastKey = std::max(lastKey, r.Timeline(tj, "rotation", track.rotation, tp,
                                             [&](ClipFloatKey& k, const Json& kj, const std::string& kp) {
                                               k.curve = r.Curve(kj, kp);
                                               return r.Number(kj, "value", k.value, kp, true);
                                             }));
      lastKey = std::max(lastKey, r.Timeline(tj, "color", track.color, tp,
                                             [&](ClipColorKey& k, const Json& kj, const std::string& kp) {
                                               LoadContext local(r.ctx.file);
                                               FieldCodec<Color>::Read(k.value, kj["value"], local, kp + "/value");
                                               r.ctx.MergeErrors(local);
                                               k.curve = r.Curve(kj, kp);
                                               return !local.HasErrors();
                                             }));
      lastKey = std::max(lastKey, r.Timeline(tj, "active", track.active, tp,
                                             [&](ClipBoolKey& k, const Json& kj, const std::string& kp) {
                                               // Noted without giving up the key, so a bad value in
                                               // the same key is reported as well.
                                               if (kj.contains("curve")) r.ctx.Error(kp + "/curve", "a show/hide key has no curve");
                                               if (!kj["value"].is_boolean()) {
                                                 r.ctx.Error(kp + "/value", "expected true or false, got " +
                                                                                LoadContext::Describe(kj["value"]));
                                                 return false;
                                               }
                                               k.value = kj["value"].get<bool>();
                                               return true;
                                             }));
      clip.tracks.push_back(std::move(track));
    }
  }
  if (cj.contains("events") && r.Array(cj["events"], p + "/events", "events")) {
    float previous = 0;
    for (size_t i = 0; i < cj["events"].size(); ++i) {
      const Json& ej = cj["events"][i];
      const std::string ep = p + "/events/" + std::to_string(i);
      if (!r.Object(ej, ep)) continue;
      r.KnownKeys(ej, ep, {"time", "name", "int", "float", "string", "object"});
      ClipEventKey key{};
      // Events go through the same time check as track keys, so the list comes out sorted by time
      // without a sort.
      if (!r.Time(ej, key.time, previous, ep)) continue;
      r.String(ej, "name", key.event.name, ep, true);
      r.Int(ej, "int", key.event.intValue, ep);
      r.Number(ej, "float", key.event.floatValue, ep, false);
      r.String(ej, "string", key.event.stringValue, ep, false);
      r.String(ej, "object", key.event.objectValue, ep, false);
      previous = key.time;
      // Must come before the key is moved into the list. An event after the last pose key
      // lengthens the clip: keys up to 1 s and an event at 1.4 s give 1.4 s.
      lastKey = std::max(lastKey, key.time);
      clip.events.push_back(std::move(key));
    }
  }
  clip.duration = lastKey;
  // A written duration may exceed the last key, which holds the final pose: a last key at 1.2 s
  // and a duration of 2 leave 0.8 s of rest. A shorter one is an error, as the keys past it would
  // lie outside the clip.
  if (cj.contains("duration") && r.Number(cj, "duration", clip.duration, p, true)) {
    if (clip.duration < lastKey)
      r.ctx.Error(p + "/duration", "is shorter than the clip's last key at " + std::to_string(lastKey) + " s");
  }
  if (clip.loop && clip.duration <= 0) r.ctx.Error(p + "/duration", "a looping clip needs a length above 0");
}

}  // namespace

std::shared_ptr<ClipSet> ClipSet::Parse(const Json& j, const std::string& file, std::vector<std::string>& errors) {
  LoadContext ctx(file);
  ClipReader r(ctx);
  auto set = std::make_shared<ClipSet>();
  if (r.Object(j, "")) {
    r.KnownKeys(j, "", {"clips"});
    if (!j.contains("clips")) {
      ctx.Error("/clips", "missing list of clips");
    } else if (r.Array(j["clips"], "/clips", "clips")) {
      if (j["clips"].empty()) ctx.Error("/clips", "holds no clip");
      for (size_t i = 0; i < j["clips"].size(); ++i) {
        const std::string p = "/clips/" + std::to_string(i);
        if (!r.Object(j["clips"][i], p)) continue;
        Clip clip;
        ReadClip(r, j["clips"][i], p, clip);
        // Looked up before the clip is added, or it would find itself. A clip without a name is
        // left out, as its missing name has been reported already.
        if (!clip.name.empty() && set->IndexOf(clip.name) >= 0)
          ctx.Error(p + "/name", "\"" + clip.name + "\" is the name of an earlier clip");
        set->clips.push_back(std::move(clip));
      }
    }
  }
  // All or nothing: clips that read well are dropped along with the bad ones. The lines are
  // appended, so what `errors` held before stays.
  if (ctx.HasErrors()) {
    errors.insert(errors.end(), ctx.Errors().begin(), ctx.Errors().end());
    return nullptr;
  }
  return set;
}

std::shared_ptr<ClipSet> ClipSet::LoadFile(const std::string& relativePath, std::vector<std::string>& errors) {
  std::string error;
  const Json* j = Prefab::ReadFile(relativePath, error);
  if (!j) {
    errors.push_back(error);
    return nullptr;
  }
  return Parse(*j, relativePath, errors);
}

// Blends the plain numbers, so a rotation does not take the shorter way round: halfway from 350 to
// 10 degrees is 180, not 0.
float SampleClip(const std::vector<ClipFloatKey>& keys, float time) {
  return Sample(keys, time, [](float a, float b, float t) { return a + (b - a) * t; });
}

Vec2 SampleClip(const std::vector<ClipVec2Key>& keys, float time) {
  return Sample(keys, time, [](Vec2 a, Vec2 b, float t) { return Vec2{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; });
}

Color SampleClip(const std::vector<ClipColorKey>& keys, float time) {
  return Sample(keys, time, [](Color a, Color b, float t) { return Color::Lerp(a, b, t); });
}

// A show/hide key holds until the next one.
bool SampleClip(const std::vector<ClipBoolKey>& keys, float time) {
  // Starts from the first key, so a time before it already gives that key's value; `keys` must not
  // be empty. Of two keys at the same time the later in the list wins.
  bool value = keys.front().value;
  for (const ClipBoolKey& k : keys)
    if (k.time <= time) value = k.value;
  return value;
}

}  // namespace qm
