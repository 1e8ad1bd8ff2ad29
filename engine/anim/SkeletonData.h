#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/reflect/Json.h"

namespace qm {

// A skeleton file (assets/skeletons/*.json, see docs/assets.md): bones, slots that hold one
// attachment each, skins that say which image each attachment is, and named animations.
struct BoneData {
  std::string name;
  int parent = -1;
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
};

struct SlotData {
  std::string name;
  int bone = 0;
  std::string attachment;  // shown at setup; "" for none
  Color color;
};

// An image placed on a slot's bone.
struct AttachmentData {
  std::string image;  // asset path of the PNG (made from the SVG art)
  float x = 0, y = 0, rotation = 0, width = 1, height = 1;
};

struct SkinData {
  std::string name;
  // slot index → attachment name → attachment
  std::map<int, std::map<std::string, AttachmentData>> attachments;
};

enum class KeyCurve { Linear, Stepped, Ease };

struct FloatKey { float time; float value; KeyCurve curve = KeyCurve::Linear; };
struct Vec2Key { float time; Vec2 value; KeyCurve curve = KeyCurve::Linear; };
struct AttachmentKey { float time; std::string name; };
struct ColorKey { float time; Color value; KeyCurve curve = KeyCurve::Linear; };

struct BoneTimeline {
  int bone = 0;
  std::vector<FloatKey> rotate;     // degrees added to the setup rotation
  std::vector<Vec2Key> translate;   // added to the setup position
  std::vector<Vec2Key> scale;       // multiplies the setup scale
};

struct SlotTimeline {
  int slot = 0;
  std::vector<AttachmentKey> attachment;
  std::vector<ColorKey> color;
};

struct EventData {
  std::string name;
  int intValue = 0;
  float floatValue = 0;
  std::string stringValue;
};

struct EventKey {
  float time;
  EventData event;
};

struct AnimationData {
  std::string name;
  float duration = 0;
  std::vector<BoneTimeline> bones;
  std::vector<SlotTimeline> slots;
  std::vector<EventKey> events;  // sorted by time
};

class SkeletonData {
 public:
  std::string name;
  std::vector<BoneData> bones;
  std::vector<SlotData> slots;
  std::vector<SkinData> skins;  // "default" first when present
  std::vector<AnimationData> animations;
  std::map<std::string, EventData> events;

  int FindBone(const std::string& n) const;
  int FindSlot(const std::string& n) const;
  const SkinData* FindSkin(const std::string& n) const;
  const AnimationData* FindAnimation(const std::string& n) const;

  // Parses a skeleton file; on failure returns null and fills `errors` with lines naming
  // `file`, the JSON path and what was expected.
  static std::shared_ptr<SkeletonData> Parse(const Json& j, const std::string& file, std::vector<std::string>& errors);
  static std::shared_ptr<SkeletonData> LoadFile(const std::string& relativePath, std::vector<std::string>& errors);
};

}  // namespace qm
