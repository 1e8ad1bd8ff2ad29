#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Skeleton.h"

namespace qm {

// One animation on a track: playing now, or queued behind the current one.
struct TrackEntry {
  int track = 0;
  const AnimationData* animation = nullptr;
  bool loop = false;
  float delay = 0;       // queued: starts once the previous entry's track time reaches this
  float trackTime = 0;   // seconds since it started
  float timeScale = 1;
  bool completedOnce = false;
  float lastTime = -1;   // track time at the previous update; events fire in (last, now]
  const std::string& Name() const;
  // The time within the animation: wrapped when looping, held at the end otherwise.
  float AnimationTime() const;
};

// Tracks of named animations over a skeleton: set, queue, loop, events and ends.
class AnimationState {
 public:
  explicit AnimationState(std::shared_ptr<const SkeletonData> data);

  // Replaces the track's current animation and clears its queue. Null (with a log line) when
  // the skeleton has no animation of that name; the track is then left as it was.
  TrackEntry* SetAnimation(int track, const std::string& name, bool loop);
  // Queues after the last entry of the track. delay ≤ 0: when that entry ends (for a looping
  // one, at the end of its current loop), plus delay; delay > 0: that many seconds after the
  // previous entry started. On an empty track it starts after `delay`.
  TrackEntry* AddAnimation(int track, const std::string& name, bool loop, float delay);
  TrackEntry* GetCurrent(int track);
  void ClearTrack(int track);
  void ClearTracks();

  void Update(float delta);
  void Apply(Skeleton& skeleton) const;

  float timeScale = 1;
  std::function<void(TrackEntry&)> onStart;
  std::function<void(TrackEntry&)> onEnd;        // replaced or cleared
  std::function<void(TrackEntry&)> onComplete;   // every time a loop (or the animation) ends
  std::function<void(TrackEntry&, const EventData&)> onEvent;

 private:
  struct Track {
    std::unique_ptr<TrackEntry> current;
    std::deque<std::unique_ptr<TrackEntry>> queue;
  };
  Track& GetTrack(int track);
  std::unique_ptr<TrackEntry> MakeEntry(int track, const std::string& name, bool loop);
  void Advance(Track& t, TrackEntry& e, float delta);
  void Fire(TrackEntry& e, float from, float to);

  std::shared_ptr<const SkeletonData> data;
  std::vector<Track> tracks;
};

}  // namespace qm
