/*
 * Hands out the local date and time through one replaceable function, falling back on the system
 * clock while none is set. FakeClock plugs itself in there, whereas MonotonicSeconds ignores the
 * replacement.
 */
#include "engine/core/Clock.h"

#include <chrono>
#include <ctime>

namespace qm {
namespace {
std::function<DateTime()>& Source() {
  // Built on first use, so it is ready even for callers running during static initialization.
  static std::function<DateTime()> source;
  return source;
}
}  // namespace

DateTime Clock::Now() { return Source() ? Source()() : SystemNow(); }

void Clock::SetSource(std::function<DateTime()> source) { Source() = std::move(source); }

DateTime Clock::SystemNow() {
  using namespace std::chrono;
  auto now = system_clock::now();
  std::time_t t = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  DateTime d = DateTime::Make(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                              local.tm_min, local.tm_sec);
  // The broken-down time has whole seconds only, so the milliseconds are added afterwards.
  return DateTime::FromMillis(d.Millis() + ms);
}

double Clock::MonotonicSeconds() {
  using namespace std::chrono;
  static const auto start = steady_clock::now();
  return duration<double>(steady_clock::now() - start).count();
}

FakeClock::FakeClock(DateTime start) : now(start) {
  Clock::SetSource([this] { return now; });
}

// The installed function captures this object and must not outlive it.
FakeClock::~FakeClock() { Clock::SetSource(nullptr); }

}  // namespace qm
