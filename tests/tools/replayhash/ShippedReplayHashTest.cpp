#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "engine/reflect/Assets.h"
#include "tools/levelcheck/SolutionReplays.h"

namespace {

// Every replay's line, in the order of the files, each ending in ", state <16 hex digits>".
std::vector<std::string> PlayAll(const std::string& root, unsigned seed) {
  std::vector<std::string> lines;
  const std::string previous = qm::Assets::Root();
  auto sum = qm::SolutionReplays::Run(root, [&](const std::string& l) { lines.push_back(l); }, seed, 3);
  qm::Assets::SetRoot(previous);
  EXPECT_EQ(sum.failed, 0);
  std::sort(lines.begin(), lines.end());
  return lines;
}

TEST(ReplayHash, EveryShippedReplayEndsInTheSameStateEachTimeItIsPlayed) {
  const std::vector<std::string> first = PlayAll(QM_ASSETS_DIR, 1);
  ASSERT_FALSE(first.empty());
  const std::regex line(".*, state [0-9a-f]{16}$");
  for (const std::string& l : first) EXPECT_TRUE(std::regex_match(l, line)) << l;
#ifndef __SANITIZE_ADDRESS__
  // The sanitizer build plays every replay once, for what it finds wrong in memory; the second
  // play, a few minutes there, only repeats what the normal build asserts, and
  // tools/replayhashes.sh compares the two builds' hashes.
  EXPECT_EQ(PlayAll(QM_ASSETS_DIR, 1), first);
#endif
}

}  // namespace
