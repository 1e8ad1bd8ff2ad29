/*
 * Plays animations on numbered tracks and poses a skeleton from them. Update moves the current
 * entry of a track forward, reports the events and completions it crossed, and hands over to
 * queued entries; Apply then reads the track times and writes the pose without changing playback.
 * Callbacks run in the middle of this and may replace or clear the current entry, so the code
 * compares pointers before it goes on with an entry. Tracks are applied in index order, so a later
 * one overwrites the bones and slots it shares with an earlier one.
 */
#include "engine/anim/AnimationState.h"

#include <cmath>

#include "engine/core/Log.h"

namespace qm {

namespace {
// Name returns a reference, so the nameless case needs a string that outlives the call.
const std::string kNone;

// Bends the 0 to 1 progress between two keys. Stepped stays at 0, which holds the left key's value
// until the next key; Ease starts and ends slowly, turning 0.25 into about 0.156.
float Shape(KeyCurve c, float alpha) {
  switch (c) {
    case KeyCurve::Stepped: return 0;
    case KeyCurve::Ease: return alpha * alpha * (3 - 2 * alpha);
    case KeyCurve::Linear: break;
  }
  return alpha;
}

// Expects keys in time order and holds the first or last value outside their range. The left key's
// curve shapes the segment: from 0 at 0 s to 10 at 2 s, time 0.5 gives 2.5 when linear and 0 when
// stepped.
template <class Key, class V, class Lerp>
V Sample(const std::vector<Key>& keys, float t, V fallback, Lerp lerp) {
  if (keys.empty()) return fallback;
  if (t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  for (size_t i = 0; i + 1 < keys.size(); ++i) {
    const Key& a = keys[i];
    const Key& b = keys[i + 1];
    if (t < b.time) {
      float span = b.time - a.time;
      float alpha = span > 0 ? (t - a.time) / span : 1;
      return lerp(a.value, b.value, Shape(a.curve, alpha));
    }
  }
  return keys.back().value;
}
}  // namespace

const std::string& TrackEntry::Name() const { return animation ? animation->name : kNone; }

// With a duration of 2, track time 5 gives 1 for a looping entry and 2 for one that does not loop.
float TrackEntry::AnimationTime() const {
  float d = animation ? animation->duration : 0;
  if (d <= 0) return 0;
  if (!loop) return std::min(trackTime, d);
  float t = std::fmod(trackTime, d);
  // Exactly at the end of a loop, show the last frame rather than the first.
  if (t == 0 && trackTime > 0) return d;
  return t;
}

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> d) : data(std::move(d)) {}

// Creates tracks up to the index asked for, so lower ones may exist with no current entry.
AnimationState::Track& AnimationState::GetTrack(int track) {
  while (static_cast<int>(tracks.size()) <= track) tracks.emplace_back();
  return tracks[static_cast<size_t>(track)];
}

std::unique_ptr<TrackEntry> AnimationState::MakeEntry(int track, const std::string& name, bool loop) {
  const AnimationData* a = data->FindAnimation(name);
  if (!a) {
    Log::Warn("skeleton '" + data->name + "' has no animation '" + name + "'");
    return nullptr;
  }
  auto e = std::make_unique<TrackEntry>();
  e->track = track;
  e->animation = a;
  e->loop = loop;
  return e;
}

TrackEntry* AnimationState::SetAnimation(int track, const std::string& name, bool loop) {
  auto e = MakeEntry(track, name, loop);
  if (!e) return nullptr;
  Track& t = GetTrack(track);
  t.queue.clear();
  // The old entry is held here until onEnd has seen it, and the new one is already current when
  // the callbacks run.
  std::unique_ptr<TrackEntry> old = std::move(t.current);
  t.current = std::move(e);
  TrackEntry* now = t.current.get();
  if (old && onEnd) onEnd(*old);
  // onEnd may itself have changed the track, in which case this entry's start is not announced.
  if (onStart && t.current.get() == now) onStart(*now);
  return now;
}

TrackEntry* AnimationState::AddAnimation(int track, const std::string& name, bool loop, float delay) {
  auto e = MakeEntry(track, name, loop);
  if (!e) return nullptr;
  Track& t = GetTrack(track);
  TrackEntry* raw = e.get();
  if (!t.current) {
    // Nothing playing: it waits out its delay, then starts.
    e->trackTime = -std::max(0.0f, delay);
    t.current = std::move(e);
    // With a delay the track time is still negative, and Advance calls onStart once it reaches
    // zero.
    if (raw->trackTime >= 0 && onStart) onStart(*raw);
    return raw;
  }
  const TrackEntry& last = t.queue.empty() ? *t.current : *t.queue.back();
  bool lastIsPlaying = t.queue.empty();
  // Turns the delay into a track time of the previous entry, which Update compares against. A
  // looping 2 s animation that is 5 s in ends its loop at 2 * (1 + 2) = 6, so a delay of -0.5
  // gives 5.5. An entry still queued has not run yet, so its elapsed time counts as 0.
  if (delay <= 0) {
    float d = last.animation->duration;
    float elapsed = lastIsPlaying ? std::max(0.0f, last.trackTime) : 0.0f;
    if (d > 0) {
      delay += last.loop ? d * (1 + std::floor(elapsed / d)) : std::max(d, elapsed);
    } else {
      delay = elapsed;
    }
  }
  e->delay = delay;
  t.queue.push_back(std::move(e));
  return raw;
}

TrackEntry* AnimationState::GetCurrent(int track) {
  if (track < 0 || track >= static_cast<int>(tracks.size())) return nullptr;
  return tracks[static_cast<size_t>(track)].current.get();
}

void AnimationState::ClearTrack(int track) {
  if (track < 0 || track >= static_cast<int>(tracks.size())) return;
  Track& t = tracks[static_cast<size_t>(track)];
  t.queue.clear();
  // The track is emptied before onEnd runs, so an animation started from the callback stays.
  std::unique_ptr<TrackEntry> old = std::move(t.current);
  if (old && onEnd) onEnd(*old);
}

void AnimationState::ClearTracks() {
  for (int i = 0; i < static_cast<int>(tracks.size()); ++i) ClearTrack(i);
}

// Reports what lies in (from, to]. A negative from means the entry has just begun, so events at
// time 0 are included.
void AnimationState::Fire(TrackEntry& e, float from, float to) {
  Track& t = tracks[static_cast<size_t>(e.track)];
  // Compares addresses only, because a callback that replaced the entry may have destroyed it.
  auto stillCurrent = [&] { return t.current.get() == &e; };
  const float d = e.animation->duration;
  auto fireEvents = [&](float lo, float hi) {
    for (const EventKey& k : e.animation->events) {
      if (k.time > lo && k.time <= hi && onEvent) {
        onEvent(e, k.event);
        if (!stillCurrent()) return false;
      }
    }
    return true;
  };
  // Without a length there are no loops to count and d cannot be a divisor, so the entry completes
  // once, even when looping.
  if (d <= 0) {
    if (e.completedOnce && e.loop) return;
    if (!e.completedOnce) {
      if (from < 0 && !fireEvents(-1, 0)) return;
      e.completedOnce = true;
      if (onComplete) onComplete(e);
    }
    return;
  }
  if (!e.loop) {
    // Track time keeps growing after the end, so events stop at the duration and completedOnce
    // keeps the completion from repeating.
    if (!fireEvents(from, std::min(to, d))) return;
    if (to >= d && !e.completedOnce) {
      e.completedOnce = true;
      if (onComplete) onComplete(e);
    }
    return;
  }
  // Splits the stretch into passes. With a duration of 2, going from 1.5 to 4.5 covers (1.5, 2],
  // then a whole pass, then the start up to 0.5, with two completions.
  long first = from < 0 ? 0 : static_cast<long>(std::floor(from / d));
  long last = static_cast<long>(std::floor(to / d));
  for (long k = first; k <= last; ++k) {
    float lo = (k == first) ? (from < 0 ? -1.0f : from - static_cast<float>(k) * d) : -1.0f;
    float hi = (k == last) ? to - static_cast<float>(k) * d : d;
    // Time that ran backwards within a pass fires nothing.
    if (hi < lo) continue;
    if (!fireEvents(lo, hi)) return;
    if (k < last || hi >= d) {
      e.completedOnce = true;
      if (onComplete) onComplete(e);
      if (!stillCurrent()) return;
    }
  }
}

// An entry waiting out its delay has negative time and starts on crossing zero: from -0.1, a step
// of 0.25 leaves it at 0.15. A negative lastTime marks an entry not yet updated, whose events at 0
// are still due.
void AnimationState::Advance(Track& t, TrackEntry& e, float delta) {
  float before = e.trackTime;
  e.trackTime += delta * e.timeScale;
  if (before < 0) {
    if (e.trackTime < 0) return;
    if (onStart) onStart(e);
    if (t.current.get() != &e) return;
    before = -1;
  } else if (e.lastTime < 0) {
    before = -1;
  }
  e.lastTime = e.trackTime;
  Fire(e, before, e.trackTime);
}

void AnimationState::Update(float delta) {
  delta *= timeScale;
  for (size_t i = 0; i < tracks.size(); ++i) {
    Track& t = tracks[i];
    if (!t.current) continue;
    TrackEntry* e = t.current.get();
    Advance(t, *e, delta);
    // Hand over to queued entries whose time has come, carrying the time left over.
    while (t.current && !t.queue.empty() && t.current->trackTime >= t.queue.front()->delay) {
      float leftover = t.current->trackTime - t.queue.front()->delay;
      std::unique_ptr<TrackEntry> old = std::move(t.current);
      t.current = std::move(t.queue.front());
      t.queue.pop_front();
      TrackEntry* now = t.current.get();
      if (onEnd) onEnd(*old);
      if (t.current.get() != now) break;
      if (onStart) onStart(*now);
      if (t.current.get() != now) break;
      // Setting lastTime as well keeps the next Advance from firing the events at time 0 again.
      now->trackTime = leftover;
      now->lastTime = leftover;
      Fire(*now, -1, leftover);
    }
  }
}

void AnimationState::Apply(Skeleton& skeleton) const {
  // Clears what the previous call posed, so bones and slots that no track moves now return to
  // their setup values.
  skeleton.SetToSetupPose();
  auto lerpF = [](float a, float b, float x) { return a + (b - a) * x; };
  auto lerpV = [](Vec2 a, Vec2 b, float x) { return a + (b - a) * x; };
  auto lerpC = [](Color a, Color b, float x) { return Color::Lerp(a, b, x); };
  for (const Track& t : tracks) {
    const TrackEntry* e = t.current.get();
    if (!e || e->trackTime < 0) continue;
    float time = e->AnimationTime();
    for (const BoneTimeline& bt : e->animation->bones) {
      Skeleton::Bone& b = skeleton.bones[static_cast<size_t>(bt.bone)];
      const BoneData& setup = skeleton.Data().bones[static_cast<size_t>(bt.bone)];
      // Rotation and translation are offsets from the setup pose and scale is a factor on it, not
      // on an earlier track's result. A bone listed with only a rotation therefore also gets its
      // setup position and scale.
      b.rotation = setup.rotation + Sample(bt.rotate, time, 0.0f, lerpF);
      Vec2 tr = Sample(bt.translate, time, Vec2{}, lerpV);
      b.x = setup.x + tr.x;
      b.y = setup.y + tr.y;
      Vec2 sc = Sample(bt.scale, time, Vec2{1, 1}, lerpV);
      b.scaleX = setup.scaleX * sc.x;
      b.scaleY = setup.scaleY * sc.y;
    }
    for (const SlotTimeline& st : e->animation->slots) {
      Skeleton::Slot& s = skeleton.slots[static_cast<size_t>(st.slot)];
      // The last key reached wins; before the first one the slot keeps what it had.
      for (const AttachmentKey& k : st.attachment)
        if (k.time <= time) s.attachment = k.name;
      if (!st.color.empty()) s.color = Sample(st.color, time, s.color, lerpC);
    }
  }
}

}  // namespace qm
