#pragma once
#include <string>
#include <vector>

#include "engine/anim/ClipData.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/reflect/Assets.h"

namespace qm {

class GameObject;

// Plays the keyframed clips of a clip file on the objects under its own object, one clip at a
// time, by name or by number. Clip events go to every ClipEventReceiver on its object.
class ClipAnimator : public Component {
 public:
  AssetRef<ClipSet> clips;
  std::string startClip;    // played when it starts; "" plays clip 0
  bool isPlayOnStart = true;
  float speed = 1;

  void Start() override;
  void Update() override;

  // False (with a log line) when there is no such clip; what plays is left as it was.
  bool Play(const std::string& name);
  bool Play(int index);
  void Stop() { isPlaying = false; }
  // Moves the playing clip on by `seconds`: poses its objects and fires the events passed.
  void Advance(float seconds);

  const ClipSet* Set() const { return clips.get().get(); }
  int ClipCount() const;
  std::string ClipName(int index) const;
  // The clip playing (or last played) and how far into it; "" before any.
  std::string CurrentClip() const { return current ? current->name : ""; }
  float ClipTime() const { return time; }
  bool IsPlaying() const { return isPlaying; }
  // A non-looping clip has reached its end.
  bool IsDone() const { return current && !current->loop && time >= current->duration; }

 private:
  void Apply();
  void Fire(float from, float to, bool isFromStart);

  const Clip* current = nullptr;
  std::vector<ObjectRef<GameObject>> targets;  // one per track of the current clip
  float time = 0;
  bool isPlaying = false;
  bool isStarted = false;
  int playCount = 0;  // a clip started from an event ends the events of the clip before it
};

}  // namespace qm
