#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace qm {

// One background thread that runs posted tasks in order, and delayed tasks when they fall
// due. Services use it so that their answers come from their own thread, as a real device
// service's would. Destroying it runs the tasks already due, drops the delayed ones and joins.
class TaskThread {
 public:
  TaskThread();
  ~TaskThread();
  TaskThread(const TaskThread&) = delete;
  TaskThread& operator=(const TaskThread&) = delete;

  void Post(std::function<void()> task);
  void PostAfter(double seconds, std::function<void()> task);
  bool IsCurrent() const;

  // The browser build has no threads: every TaskThread's tasks run on the main thread, from
  // this call, once a frame (tasks not yet due wait for a later frame).
  static void RunDue();

 private:
  using Key = std::pair<std::chrono::steady_clock::time_point, uint64_t>;
  void Run();

  std::mutex mutex;
  std::condition_variable wake;
  std::map<Key, std::function<void()>> tasks;
  uint64_t sequence = 0;
  bool isStopping = false;
  bool isRunningTask = false;  // browser build: a task of this one is running now
  std::thread thread;
};

}  // namespace qm
