/*
 * Stores a moment as one count of milliseconds from the start of 1970, with no time zone, and
 * derives calendar fields from it on demand. Make and the getters go through a pair of inverse day
 * conversions, and ParseIso builds on Make.
 */
#include "engine/core/DateTime.h"

#include <cstdio>

namespace qm {
namespace {
// Howard Hinnant's civil-calendar conversions.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, so January and February belong to the year before and a leap day
  // comes last.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // The fraction gives the days before a month counted from March: April (1) gives 31, May (2)
  // gives 61.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // For 1 January 1970 the era is 4 and doe is 135080, so 584388 + 135080 - 719468 gives day 0.
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}
struct Civil { int y; unsigned m, d; };
Civil CivilFromDays(int64_t z) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t y = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  return {static_cast<int>(y + (m <= 2)), m, d};
}
// Plain division rounds toward zero, which would put times before 1970 on the wrong day. Here -1
// ms falls on day -1, at millisecond 86399999 of that day.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
int64_t Days(int64_t ms) { return FloorDiv(ms, 86400000); }
int64_t MsOfDay(int64_t ms) { return ms - Days(ms) * 86400000; }
}  // namespace

DateTime DateTime::Make(int year, int month, int day, int hour, int minute, int second) {
  int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
  return FromMillis(((days * 24 + hour) * 60 + minute) * 60000 + second * 1000LL);
}

int DateTime::Year() const { return CivilFromDays(Days(ms)).y; }
int DateTime::Month() const { return static_cast<int>(CivilFromDays(Days(ms)).m); }
int DateTime::Day() const { return static_cast<int>(CivilFromDays(Days(ms)).d); }
int DateTime::Hour() const { return static_cast<int>(MsOfDay(ms) / 3600000); }
int DateTime::Minute() const { return static_cast<int>(MsOfDay(ms) / 60000 % 60); }
int DateTime::Second() const { return static_cast<int>(MsOfDay(ms) / 1000 % 60); }
DateTime DateTime::Date() const { return FromMillis(Days(ms) * 86400000); }

std::string DateTime::ToIsoString() const {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03d", Year(), Month(), Day(), Hour(),
                Minute(), Second(), static_cast<int>(MsOfDay(ms) % 1000));
  return buf;
}

std::optional<DateTime> DateTime::ParseIso(const std::string& text) {
  int y, mo, d, h, mi, s, milli = 0, used = 0;
  if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &y, &mo, &d, &h, &mi, &s, &used) != 6)
    return std::nullopt;
  // %n stored how many characters were read; the text must end there or after a fraction, so
  // trailing characters are refused.
  size_t pos = static_cast<size_t>(used);
  if (pos < text.size() && text[pos] == '.') {
    int more = 0;
    if (std::sscanf(text.c_str() + pos, ".%3d%n", &milli, &more) != 1) return std::nullopt;
    pos += static_cast<size_t>(more);
  }
  if (pos != text.size()) return std::nullopt;
  if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 60) return std::nullopt;
  // Make carries a day beyond the month's end into the next month: 31 February 2023 becomes 3
  // March, so the day no longer matches.
  DateTime t = Make(y, mo, d, h, mi, s);
  if (t.Day() != d) return std::nullopt;  // 31 February and the like
  return FromMillis(t.ms + milli);
}

}  // namespace qm
