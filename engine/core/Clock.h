#pragma once
#include <functional>

#include "engine/core/DateTime.h"

namespace qm {

// Local date and time now. Every use of wall time in the game (lives, reminders, ad pacing)
// goes through here so that tests can move time.
class Clock {
 public:
  static DateTime Now();
  // Replaces the source; nullptr restores the system clock.
  static void SetSource(std::function<DateTime()> source);
  // The system's local wall clock.
  static DateTime SystemNow();
  // Seconds since an arbitrary start; never goes back (for frame timing).
  static double MonotonicSeconds();
};

// A clock that tests set and move by hand; installs itself while it lives.
class FakeClock {
 public:
  explicit FakeClock(DateTime start);
  ~FakeClock();
  FakeClock(const FakeClock&) = delete;
  FakeClock& operator=(const FakeClock&) = delete;
  void Set(DateTime t) { now = t; }
  void AdvanceSeconds(double s) { now = now.AddSeconds(s); }
  void AdvanceMinutes(double m) { now = now.AddMinutes(m); }
  DateTime Get() const { return now; }

 private:
  DateTime now;
};

}  // namespace qm
