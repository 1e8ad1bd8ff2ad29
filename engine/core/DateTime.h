#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace qm {

// A local wall-clock date and time with millisecond precision, held as milliseconds since
// 1970-01-01 00:00 of the same wall clock (no time zone), so date arithmetic is plain.
class DateTime {
 public:
  constexpr DateTime() = default;
  static DateTime FromMillis(int64_t ms) { DateTime d; d.ms = ms; return d; }
  static DateTime Make(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

  int64_t Millis() const { return ms; }
  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const;
  int Minute() const;
  int Second() const;
  DateTime Date() const;  // midnight of the same day

  DateTime AddSeconds(double s) const { return FromMillis(ms + static_cast<int64_t>(s * 1000.0)); }
  DateTime AddMinutes(double m) const { return AddSeconds(m * 60.0); }
  DateTime AddHours(double h) const { return AddSeconds(h * 3600.0); }
  DateTime AddDays(double d) const { return AddSeconds(d * 86400.0); }
  // this − other, in seconds.
  double SecondsSince(DateTime other) const { return static_cast<double>(ms - other.ms) / 1000.0; }

  // "2026-12-23T14:40:10.250": one form whatever the device's language or region.
  std::string ToIsoString() const;
  static std::optional<DateTime> ParseIso(const std::string& text);

  auto operator<=>(const DateTime&) const = default;

 private:
  int64_t ms = 0;
};

}  // namespace qm
