#pragma once
#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace qm {

// What a suspended routine waits for; the scheduler resumes it in the matching phase.
struct RoutineWait {
  enum class Kind { None, NextFrame, Seconds, SecondsRealtime, FixedUpdate, EndOfFrame, Until, While, Child };
  Kind kind = Kind::None;
  double until = 0;              // Seconds / SecondsRealtime: the clock value to reach
  int64_t mark = 0;              // frame, fixed-step or end-of-frame count at suspension
  std::function<bool()> pred;    // Until / While
  std::coroutine_handle<> child; // Child: the routine being awaited
};

// A timed routine written as a C++20 coroutine:
//   Routine DoShowResult() { co_await WaitForSeconds(1.5f); ... }
// Started with Component::StartCoroutine; a routine may also co_await another Routine, which
// then runs to its end before the caller continues.
class [[nodiscard]] Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    std::coroutine_handle<> continuation;
    bool finished = false;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
        h.promise().finished = true;
        if (h.promise().continuation) return h.promise().continuation;
        return std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle(h) {}
  Routine(Routine&& o) noexcept : handle(std::exchange(o.handle, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      handle = std::exchange(o.handle, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool Valid() const { return static_cast<bool>(handle); }
  bool Done() const { return !handle || handle.promise().finished; }
  Handle Release() { return std::exchange(handle, {}); }

  // co_await on a Routine: run it now until it first waits, and continue when it ends.
  bool await_ready() const noexcept { return Done(); }
  std::coroutine_handle<> await_suspend(Handle parent) noexcept {
    handle.promise().continuation = parent;
    parent.promise().wait = RoutineWait{RoutineWait::Kind::Child, 0, 0, {}, handle};
    return handle;
  }
  void await_resume() const noexcept {}

 private:
  void Reset() {
    if (handle) handle.destroy();
    handle = {};
  }
  Handle handle;
};

namespace detail {
int64_t CurrentFrameMark();
int64_t CurrentFixedMark();
int64_t CurrentEndOfFrameMark();
double CurrentGameTime();
double CurrentRealTime();

struct WaitAwaiter {
  RoutineWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) noexcept { h.promise().wait = std::move(wait); }
  void await_resume() const noexcept {}
};
}  // namespace detail

// Resumes in the next frame, after Update.
inline detail::WaitAwaiter NextFrame() {
  return {{RoutineWait::Kind::NextFrame, 0, detail::CurrentFrameMark(), {}, {}}};
}
// Game time: stands still while the time scale is 0.
inline detail::WaitAwaiter WaitForSeconds(float s) {
  return {{RoutineWait::Kind::Seconds, detail::CurrentGameTime() + s, detail::CurrentFrameMark(), {}, {}}};
}
// Real time: runs on through pauses.
inline detail::WaitAwaiter WaitForSecondsRealtime(float s) {
  return {{RoutineWait::Kind::SecondsRealtime, detail::CurrentRealTime() + s, detail::CurrentFrameMark(), {}, {}}};
}
// Resumes right after the next physics step.
inline detail::WaitAwaiter WaitForFixedUpdate() {
  return {{RoutineWait::Kind::FixedUpdate, 0, detail::CurrentFixedMark(), {}, {}}};
}
// Resumes after this frame has been drawn.
inline detail::WaitAwaiter WaitForEndOfFrame() {
  return {{RoutineWait::Kind::EndOfFrame, 0, detail::CurrentEndOfFrameMark(), {}, {}}};
}
// Checked once per frame after Update, starting with the frame it was reached in.
inline detail::WaitAwaiter WaitUntil(std::function<bool()> pred) {
  return {{RoutineWait::Kind::Until, 0, 0, std::move(pred), {}}};
}
inline detail::WaitAwaiter WaitWhile(std::function<bool()> pred) {
  return {{RoutineWait::Kind::While, 0, 0, std::move(pred), {}}};
}

// A started routine, for StopCoroutine. Zero means "not started".
struct Coroutine {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const Coroutine&) const = default;
};

}  // namespace qm
