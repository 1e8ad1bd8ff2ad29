/*
 * Counts down to the next first of January and splits the seconds left over four texts. Start
 * fixes the target, and Update refreshes the texts from the clock.
 */
#include "game/ui/TimeCounter.h"

#include <algorithm>

#include "engine/core/Clock.h"
#include "engine/core/Time.h"
#include "engine/reflect/Reflect.h"

namespace quill {
QM_FIELDS(TimeCounter, dayText, hourText, minuteText, secondText)

std::string TimeCounter::TwoDigits(long long n) { return (n < 10 ? "0" : "") + std::to_string(n); }

void TimeCounter::Start() {
  newYear = qm::DateTime::Make(qm::Clock::Now().Year() + 1, 1, 1);
  Refresh();
  timer = 1;
}

void TimeCounter::Update() {
  timer -= qm::Time::deltaTime;
  if (timer > 0) return;
  // Adding 1 keeps the overshoot: from -0.02 the next wait is 0.98 s.
  timer += 1;
  Refresh();
}

void TimeCounter::Refresh() {
  // Held at 0 once the year has turned.
  const long long left = std::max(0LL, static_cast<long long>(newYear.SecondsSince(qm::Clock::Now())));
  if (dayText) dayText->text = TwoDigits(left / 86400);
  // 90061 seconds left show as 01 in all four texts.
  if (hourText) hourText->text = TwoDigits(left / 3600 % 24);
  if (minuteText) minuteText->text = TwoDigits(left / 60 % 60);
  if (secondText) secondText->text = TwoDigits(left % 60);
}

}  // namespace quill
