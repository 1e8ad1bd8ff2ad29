/*
 * Checks that a log of fixed capacity drops its oldest entries when full, reads back oldest first
 * and starts afresh after being cleared.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/RingLog.h"

using namespace qm;

TEST(RingLog, KeepsTheNewestEntriesOldestFirst) {
  struct Case {
    size_t capacity;
    int pushes;
    std::vector<int> kept;
  };
  // The values pushed are 0, 1, 2 and so on, so a full log starts at pushes - capacity: 7 pushes
  // into 3 places keep 4, 5, 6. The 9-push case ends exactly on a wrap.
  const Case cases[] = {
      {3, 0, {}},
      {3, 2, {0, 1}},
      {3, 3, {0, 1, 2}},
      {3, 4, {1, 2, 3}},
      {3, 7, {4, 5, 6}},
      {3, 9, {6, 7, 8}},
      {1, 5, {4}},
      {4, 10, {6, 7, 8, 9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.capacity) + " kept of " + std::to_string(c.pushes));
    RingLog<int> log(c.capacity);
    for (int i = 0; i < c.pushes; ++i) log.push_back(i);
    EXPECT_EQ(log.ToVector(), c.kept);
    EXPECT_TRUE(log == c.kept);
    // Counts every push, including entries since dropped.
    EXPECT_EQ(log.loggedCount(), static_cast<uint64_t>(c.pushes));
    if (!c.kept.empty()) {
      EXPECT_EQ(log.front(), c.kept.front());
      EXPECT_EQ(log.back(), c.kept.back());
    }
  }
}

TEST(RingLog, ClearedLogStartsOverAndCompareTellsOrderApart) {
  RingLog<std::string> log(2);
  for (const char* s : {"a", "b", "c"}) log.push_back(s);
  EXPECT_FALSE(log == (std::vector<std::string>{"c", "b"}));
  EXPECT_TRUE(log == (std::vector<std::string>{"b", "c"}));
  // Cleared after it has wrapped, so a leftover start position would show in the next read.
  log.clear();
  EXPECT_TRUE(log.empty());
  log.push_back("d");
  EXPECT_EQ(log.ToVector(), std::vector<std::string>{"d"});
}
