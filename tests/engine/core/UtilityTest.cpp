/*
 * Pins down the contracts of the seeded random generator, the calendar date type and the
 * replaceable clock. The generator and the clock are process-wide state, so the random test seeds
 * before it draws, and the fake clock is confined to a block so that the system clock is back for
 * the checks after it.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Clock.h"
#include "engine/core/DateTime.h"
#include "engine/core/Random.h"

using namespace qm;

TEST(Random, RangesAndSeeding) {
  Random::InitState(7);
  std::set<int> ints;
  float lo = 1, hi = 0;
  for (int i = 0; i < 5000; ++i) {
    int v = Random::Range(0, 3);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 3) << "int max is exclusive";
    ints.insert(v);
    float f = Random::Range(2.0f, 3.0f);
    ASSERT_GE(f, 2.0f);
    ASSERT_LE(f, 3.0f);
    // lo and hi take separate draws. With 5000 each, a uniform source all but surely comes within
    // 0.01 of both ends, and the fixed seed makes the outcome repeatable.
    lo = std::min(lo, Random::value());
    hi = std::max(hi, Random::value());
    ASSERT_LE(Random::insideUnitCircle().SqrMagnitude(), 1.0f);
  }
  EXPECT_EQ(ints.size(), 3u);
  EXPECT_LT(lo, 0.01f);
  EXPECT_GT(hi, 0.99f);
  // An empty int range gives its lower bound.
  EXPECT_EQ(Random::Range(5, 5), 5);

  Random::InitState(42);
  float a = Random::value();
  int b = Random::Range(0, 1000);
  Random::InitState(42);
  EXPECT_EQ(Random::value(), a);
  EXPECT_EQ(Random::Range(0, 1000), b);
}

TEST(DateTime, CivilFieldsAndArithmetic) {
  DateTime t = DateTime::Make(2024, 2, 28, 23, 30, 15);
  // 23:30 plus one hour crosses midnight into the 29th.
  EXPECT_EQ(t.AddHours(1).Day(), 29) << "2024 is a leap year";
  EXPECT_EQ(t.AddDays(2).Month(), 3);
  EXPECT_EQ(t.AddDays(2).Day(), 1);
  EXPECT_EQ(t.Hour(), 23);
  EXPECT_EQ(t.Minute(), 30);
  EXPECT_EQ(t.Second(), 15);
  EXPECT_EQ(t.Date().Hour(), 0);
  EXPECT_DOUBLE_EQ(t.AddMinutes(20).SecondsSince(t), 1200.0);
  EXPECT_EQ(DateTime::Make(1969, 12, 31, 12).Day(), 31) << "before the epoch";
}

TEST(DateTime, IsoTextRoundTripsAndRejectsOtherText) {
  DateTime t = DateTime::Make(2026, 12, 23, 14, 40, 10).AddSeconds(0.25);
  EXPECT_EQ(t.ToIsoString(), "2026-12-23T14:40:10.250");
  // 250 ms fits the three decimals, so nothing is lost on the way back.
  EXPECT_EQ(DateTime::ParseIso(t.ToIsoString()), t);
  EXPECT_EQ(DateTime::ParseIso("2026-12-23T14:40:10"), DateTime::Make(2026, 12, 23, 14, 40, 10));
  for (const char* bad : {"", "12/23/2026 2:40:10 PM", "2026-02-30T00:00:00", "2026-12-23T14:40:10Z", "23.12.2026 14:40"})
    EXPECT_FALSE(DateTime::ParseIso(bad).has_value()) << bad;
}

TEST(Clock, FakeClockReplacesTheSystemClockWhileItLives) {
  DateTime start = DateTime::Make(2100, 1, 1, 9);
  {
    FakeClock fake(start);
    EXPECT_EQ(Clock::Now(), start);
    fake.AdvanceMinutes(45);
    EXPECT_EQ(Clock::Now().Minute(), 45);
  }
  EXPECT_GT(Clock::Now().Year(), 2000);
  // The fake's year was 2100, so this fails if it were still installed.
  EXPECT_LT(Clock::Now().Year(), 2100);
}
