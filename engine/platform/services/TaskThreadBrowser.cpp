// The browser build's TaskThread: the page has one thread, so posted tasks wait in the queue
// until the main loop calls RunDue(), and a service's answers still come after the call that
// asked for them, never inside it.
#include <algorithm>
#include <vector>

#include "engine/platform/services/TaskThread.h"

namespace qm {
namespace {
std::vector<TaskThread*>& Live() {
  static std::vector<TaskThread*> live;
  return live;
}
}  // namespace

TaskThread::TaskThread() { Live().push_back(this); }

TaskThread::~TaskThread() {
  auto& live = Live();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
  isStopping = true;
  Run();
}

bool TaskThread::IsCurrent() const { return isRunningTask; }

void TaskThread::Post(std::function<void()> task) { PostAfter(0.0, std::move(task)); }

void TaskThread::PostAfter(double seconds, std::function<void()> task) {
  auto due = std::chrono::steady_clock::now() +
             std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
  tasks.emplace(Key{due, sequence++}, std::move(task));
}

// Runs what is due now; a task posted meanwhile with no delay runs in the same call, as it
// would on a thread of its own.
void TaskThread::Run() {
  for (;;) {
    auto now = std::chrono::steady_clock::now();
    if (tasks.empty() || tasks.begin()->first.first > now) return;
    auto task = std::move(tasks.begin()->second);
    tasks.erase(tasks.begin());
    isRunningTask = true;
    task();
    isRunningTask = false;
  }
}

void TaskThread::RunDue() {
  // A task may start or stop a service, and with it a TaskThread: walk a copy.
  std::vector<TaskThread*> live = Live();
  for (TaskThread* t : live)
    if (std::find(Live().begin(), Live().end(), t) != Live().end()) t->Run();
}

}  // namespace qm
