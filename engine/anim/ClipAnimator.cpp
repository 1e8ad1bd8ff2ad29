/*
 * Plays one clip at a time from a clip set, writing positions, rotations, scales, colours and
 * active flags to the object and those under it. Play finds the targets, poses the first frame and
 * fires the events at time 0; Update then moves the time on, posing before it fires the events
 * just crossed. Receivers run in the middle of that and may start another clip, so playCount and
 * current are checked afterwards and the rest of the old clip is dropped.
 */
#include "engine/anim/ClipAnimator.h"

#include "engine/anim/ClipEventReceiver.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/reflect/AssetCheck.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/SpriteRenderer.h"

namespace qm {

QM_FIELDS(ClipAnimator, clips, startClip, isPlayOnStart, speed)
QM_METHODS(ClipAnimator, Stop)

namespace {
// Runs during static initialization, which puts the loader and the check in place before main. The
// loader logs the errors, while the check hands them back to its caller.
const bool registered = [] {
  Assets::RegisterLoader<ClipSet>([](const std::string& path) -> std::shared_ptr<ClipSet> {
    std::vector<std::string> errors;
    auto set = ClipSet::LoadFile(path, errors);
    for (auto& e : errors) Log::Error(e);
    return set;
  });
  // levelcheck reads every clip file as the game would.
  AssetCheck::Register("clips", [](const std::string& path) {
    std::vector<std::string> errors;
    ClipSet::LoadFile(path, errors);
    return errors;
  });
  return true;
}();
}  // namespace

void ClipAnimator::Start() {
  isStarted = true;
  // A clip that was played before Start is left running.
  if (!isPlayOnStart || current) return;
  if (startClip.empty())
    Play(0);
  else
    Play(startClip);
}

int ClipAnimator::ClipCount() const {
  const ClipSet* s = Set();
  return s ? static_cast<int>(s->clips.size()) : 0;
}

std::string ClipAnimator::ClipName(int index) const {
  const ClipSet* s = Set();
  if (!s || index < 0 || index >= static_cast<int>(s->clips.size())) return "";
  return s->clips[static_cast<size_t>(index)].name;
}

bool ClipAnimator::Play(const std::string& name) {
  const ClipSet* s = Set();
  const int index = s ? s->IndexOf(name) : -1;
  if (index < 0) {
    Log::Error("'" + gameObject->name + "': no clip '" + name + "' in '" + clips.Path() + "'");
    return false;
  }
  return Play(index);
}

bool ClipAnimator::Play(int index) {
  const ClipSet* s = Set();
  if (!s || index < 0 || index >= static_cast<int>(s->clips.size())) {
    Log::Error("'" + gameObject->name + "': no clip number " + std::to_string(index) + " in '" + clips.Path() + "'");
    return false;
  }
  // Points into the set's own list, so it is valid only while that set stays loaded and unchanged.
  current = &s->clips[static_cast<size_t>(index)];
  targets.clear();
  for (const ClipTrack& track : current->tracks) {
    GameObject* target = track.target == "." ? gameObject : gameObject->FindChild(track.target);
    if (!target)
      Log::Error("'" + gameObject->name + "': clip '" + current->name + "' moves '" + track.target +
                 "', which is not under it");
    // A missing target is stored too, so that targets and tracks keep matching by index; Apply
    // skips it.
    targets.emplace_back(target);
  }
  time = 0;
  isPlaying = true;
  // Tells a restart of the same clip apart, which comparing current could not.
  ++playCount;
  Apply();
  Fire(0, 0, true);
  return true;
}

void ClipAnimator::Update() {
  if (isPlaying) Advance(Time::deltaTime * speed);
}

void ClipAnimator::Advance(float seconds) {
  // A zero or negative speed holds the clip still rather than rewinding it.
  if (!current || !isPlaying || seconds <= 0) return;
  const float from = time;
  float to = time + seconds;
  const Clip* clip = current;
  // Landing exactly on the end does not wrap, so the last pose is shown. With a duration of 1,
  // going from 0.75 by 0.5 fires (0.75, 1], then [0, 0.25].
  if (clip->loop && clip->duration > 0 && to > clip->duration) {
    // Every pass through the end fires the events of the rest of the loop and those from its
    // start up to the new time.
    const int started = playCount;
    Fire(from, clip->duration, false);
    to -= clip->duration;
    while (to > clip->duration && started == playCount) {
      Fire(0, clip->duration, true);
      to -= clip->duration;
    }
    // The time now belongs to the clip a receiver started, so it must not be overwritten.
    if (started != playCount) return;
    time = to;
    Apply();
    Fire(0, to, true);
    return;
  }
  if (!clip->loop && to >= clip->duration) {
    to = clip->duration;
    // Cleared before the events fire, so a receiver that plays a clip from the last one leaves it
    // running.
    isPlaying = false;
  }
  time = to;
  Apply();
  Fire(from, to, false);
}

// Events in (from, to], or [from, to] for the first stretch of a clip.
void ClipAnimator::Fire(float from, float to, bool isFromStart) {
  const Clip* clip = current;
  if (!clip || clip->events.empty()) return;
  const int started = playCount;
  for (const ClipEventKey& key : clip->events) {
    // Relies on the events being sorted by time.
    if (key.time > to) break;
    if (key.time < from || (key.time == from && !isFromStart)) continue;
    // Collected before any call, because a handler may add or destroy components while the list is
    // being walked; one that is gone or disabled by its turn is skipped.
    std::vector<ObjectRef<Component>> receivers;
    for (auto& c : gameObject->Components())
      if (dynamic_cast<ClipEventReceiver*>(c.get())) receivers.emplace_back(c.get());
    for (auto& ref : receivers)
      if (Component* c = ref.get(); c && c->enabled())
        if (auto* r = dynamic_cast<ClipEventReceiver*>(c)) r->OnClipEvent(key.event);
    // A receiver that started another clip (or destroyed this one's object) ends this one here.
    if (started != playCount || current != clip || gameObject->IsDestroyPending()) return;
  }
}

// Writes the sampled values as they are, not as offsets, and leaves alone what a track has no keys
// for. Depth is kept, since positions and scales have only x and y.
void ClipAnimator::Apply() {
  if (!current) return;
  for (size_t i = 0; i < current->tracks.size() && i < targets.size(); ++i) {
    GameObject* target = targets[i].get();
    if (!target) continue;
    const ClipTrack& track = current->tracks[i];
    Transform* t = target->transform;
    if (!track.position.empty()) {
      const Vec2 p = SampleClip(track.position, time);
      t->localPosition = {p.x, p.y, t->localPosition.z};
    }
    if (!track.rotation.empty()) t->localRotation = SampleClip(track.rotation, time);
    if (!track.scale.empty()) {
      const Vec2 s = SampleClip(track.scale, time);
      t->localScale = {s.x, s.y, t->localScale.z};
    }
    if (!track.color.empty())
      if (auto* sprite = target->GetComponent<SpriteRenderer>()) sprite->color = SampleClip(track.color, time);
    if (!track.active.empty()) {
      const bool shown = SampleClip(track.active, time);
      // Called only on a change, so a steady flag does not switch the object again each frame.
      if (target->activeSelf() != shown) target->SetActive(shown);
    }
  }
}

}  // namespace qm
