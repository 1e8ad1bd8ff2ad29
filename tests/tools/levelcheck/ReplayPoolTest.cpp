/*
 * Tests ReplayPool, which runs numbered pieces of work in processes of their own and hands their
 * reported outcomes back to the caller. The tests fix what callers may rely on: results in piece
 * order for any number of workers, no state leaking between pieces, a crash confined to its piece,
 * and long reports arriving whole.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tools/levelcheck/ReplayPool.h"

using qm::ReplayPool;
using ::testing::Each;
using ::testing::Field;

namespace {

// Piece i reports i+1 outcomes, every other one a failure.
void CountingWork(size_t piece, const ReplayPool::Report& report) {
  // The pause gives pieces on different workers time to overlap, so an order that depended on who
  // finishes first could show.
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // Piece 2 reports "2.0" passed, "2.1" failed and "2.2" passed, so the text alone tells where an
  // outcome belongs.
  for (size_t k = 0; k <= piece; ++k) report({k % 2 == 0, std::to_string(piece) + "." + std::to_string(k)});
}

}  // namespace

TEST(ReplayPool, EveryPieceComesBackWholeAndInOrderWhateverTheWorkers) {
  constexpr size_t kPieces = 7;
  // The counts include no workers at all and more workers than the seven pieces.
  for (int workers : {0, 1, 2, 4, 12}) {
    SCOPED_TRACE("workers " + std::to_string(workers));
    const std::vector<ReplayPool::Piece> pieces = ReplayPool::Run(kPieces, workers, CountingWork);
    ASSERT_EQ(pieces.size(), kPieces);
    for (size_t i = 0; i < kPieces; ++i) {
      EXPECT_TRUE(pieces[i].isFinished) << i;
      ASSERT_EQ(pieces[i].outcomes.size(), i + 1) << i;
      for (size_t k = 0; k <= i; ++k) {
        EXPECT_EQ(pieces[i].outcomes[k].text, std::to_string(i) + "." + std::to_string(k));
        EXPECT_EQ(pieces[i].outcomes[k].isPassed, k % 2 == 0);
      }
    }
  }
}

TEST(ReplayPool, EachPieceStartsFromTheCallersStateInAProcessOfItsOwn) {
  // What a piece leaves behind (here a counter, in a replay the game's statics) must not reach
  // the next piece, nor the caller.
  static int played = 0;
  const std::string caller = std::to_string(getpid());
  for (int workers : {1, 3}) {
    SCOPED_TRACE("workers " + std::to_string(workers));
    const std::vector<ReplayPool::Piece> pieces = ReplayPool::Run(5, workers, [](size_t, const ReplayPool::Report& report) {
      // Raises the counter in the piece's own process, so every piece must report 1; a process
      // shared by two pieces would report 2.
      ++played;
      report({true, std::to_string(played) + "@" + std::to_string(getpid())});
    });
    std::set<std::string> processes;
    for (const ReplayPool::Piece& p : pieces) {
      ASSERT_EQ(p.outcomes.size(), 1u);
      const std::string& text = p.outcomes[0].text;
      EXPECT_EQ(text.substr(0, text.find('@')), "1");
      processes.insert(text.substr(text.find('@') + 1));
    }
    // The set drops repeats, so equal sizes mean that no two pieces ran under the same process id.
    EXPECT_EQ(processes.size(), pieces.size());
    EXPECT_EQ(processes.count(caller), 0u);
  }
  EXPECT_EQ(played, 0);
}

TEST(ReplayPool, ACrashedPieceComesBackUnfinishedAndTheOthersStillRun) {
  const std::vector<ReplayPool::Piece> pieces = ReplayPool::Run(6, 2, [](size_t piece, const ReplayPool::Report& report) {
    report({true, "started " + std::to_string(piece)});
    // _exit ends the process at once, without returning from the work. The outcome reported just
    // before must still reach the caller, which is why piece 2 has one outcome although it is
    // unfinished.
    if (piece == 2) _exit(9);
  });
  ASSERT_EQ(pieces.size(), 6u);
  for (size_t i = 0; i < pieces.size(); ++i) {
    EXPECT_EQ(pieces[i].isFinished, i != 2) << i;
    ASSERT_EQ(pieces[i].outcomes.size(), 1u) << i;
    EXPECT_EQ(pieces[i].outcomes[0].text, "started " + std::to_string(i));
  }
}

TEST(ReplayPool, LongReportsCrossThePipeIntact) {
  // Longer than a pipe's buffer and than one read, with bytes that look like record headers.
  std::string text;
  // 7 shares no factor with 256, so the bytes run through all 256 values, zero included, before
  // repeating.
  for (int i = 0; i < 300000; ++i) text += static_cast<char>(i * 7 % 256);
  const std::vector<ReplayPool::Piece> pieces = ReplayPool::Run(3, 2, [&](size_t, const ReplayPool::Report& report) {
    report({false, text});
    // A short report after the long one shows that the reader found exactly where the long one
    // ended.
    report({true, "after"});
  });
  for (const ReplayPool::Piece& p : pieces) {
    ASSERT_EQ(p.outcomes.size(), 2u);
    // Compared inside EXPECT_TRUE so that a failure does not print 300000 bytes.
    EXPECT_TRUE(p.outcomes[0].text == text);
    EXPECT_EQ(p.outcomes[1].text, "after");
  }
  EXPECT_THAT(pieces, Each(Field(&ReplayPool::Piece::isFinished, true)));
}
