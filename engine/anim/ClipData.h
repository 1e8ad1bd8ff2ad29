#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/reflect/Json.h"

namespace qm {

// Keyframed clips for ordinary objects (assets/clips/*.json, see docs/anim.md): each clip moves,
// turns, scales, tints, shows and hides objects under the animator's object and fires events.
enum class ClipCurve { Linear, Stepped, Ease };

struct ClipFloatKey { float time; float value; ClipCurve curve = ClipCurve::Linear; };
struct ClipVec2Key { float time; Vec2 value; ClipCurve curve = ClipCurve::Linear; };
struct ClipColorKey { float time; Color value; ClipCurve curve = ClipCurve::Linear; };
struct ClipBoolKey { float time; bool value; };

// What one clip does to one object, found by its path from the animator's object ("." for the
// animator's own object).
struct ClipTrack {
  std::string target;
  std::vector<ClipVec2Key> position;  // local x, y; z is left alone
  std::vector<ClipFloatKey> rotation;  // local degrees
  std::vector<ClipVec2Key> scale;      // local x, y
  std::vector<ClipColorKey> color;     // the object's sprite tint
  std::vector<ClipBoolKey> active;     // shown or hidden from that key on
};

// An event carries a number, a fraction, a text and an object (an asset path or an object
// path, as the receiver reads it).
struct ClipEvent {
  std::string name;
  int intValue = 0;
  float floatValue = 0;
  std::string stringValue;
  std::string objectValue;
};

struct ClipEventKey {
  float time;
  ClipEvent event;
};

struct Clip {
  std::string name;
  float duration = 0;
  bool loop = false;
  std::vector<ClipTrack> tracks;
  std::vector<ClipEventKey> events;  // sorted by time
};

// One clip file: its clips in the order written (an animator's clip 0, 1, 2 …).
class ClipSet {
 public:
  std::vector<Clip> clips;

  const Clip* Find(const std::string& name) const;
  int IndexOf(const std::string& name) const;

  // Parses a clip file; on failure returns null and fills `errors` with lines naming `file`,
  // the JSON path and what was expected.
  static std::shared_ptr<ClipSet> Parse(const Json& j, const std::string& file, std::vector<std::string>& errors);
  static std::shared_ptr<ClipSet> LoadFile(const std::string& relativePath, std::vector<std::string>& errors);
};

// The value of a timeline at `time`: held before the first key and after the last; between two
// keys as the earlier key's curve says.
float SampleClip(const std::vector<ClipFloatKey>& keys, float time);
Vec2 SampleClip(const std::vector<ClipVec2Key>& keys, float time);
Color SampleClip(const std::vector<ClipColorKey>& keys, float time);
bool SampleClip(const std::vector<ClipBoolKey>& keys, float time);

}  // namespace qm
