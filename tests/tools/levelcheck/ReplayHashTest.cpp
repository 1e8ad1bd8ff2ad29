#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/reflect/Assets.h"
#include "tools/levelcheck/SolutionReplays.h"

namespace {

TEST(ReplayHash, ReplaysThatEndDifferentlyHashDifferently) {
  // The checker's own fixture: a win, a trap that loses and a replay that runs out of time.
  std::vector<std::string> lines;
  const std::string previous = qm::Assets::Root();
  qm::SolutionReplays::Run(QM_REPLAY_FIXTURES, [&](const std::string& l) { lines.push_back(l); }, 1, 1);
  qm::Assets::SetRoot(previous);
  std::set<std::string> hashes;
  for (const std::string& l : lines) hashes.insert(l.substr(l.rfind("state ")));
  EXPECT_EQ(hashes.size(), lines.size());
}

}  // namespace
