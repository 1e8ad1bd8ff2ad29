#pragma once
#include <functional>
#include <mutex>
#include <vector>

#include "engine/core/EngineSystem.h"

namespace qm {

// How an answer from a service's worker thread reaches the game: the worker posts a small
// task (usually "set this flag"), and the main thread runs everything posted once per frame,
// at the start of the frame's input phase. Nothing posted runs on the worker.
//
//   auto& queue = engine.GetSystem<MainThreadQueue>();
//   ads.SetListener([&queue, this](const AdEvent& e) { queue.Post([this, e] { OnAdEvent(e); }); });
class MainThreadQueue : public EngineSystem {
 public:
  int order() const override { return -1000; }
  void OnInput() override { Drain(); }

  // From any thread.
  void Post(std::function<void()> task);
  // On the main thread: runs what was posted before the call, in order; returns how many ran.
  // Tasks posted while draining wait for the next drain.
  int Drain();

 private:
  std::mutex mutex;
  std::vector<std::function<void()>> pending;
};

}  // namespace qm
