/*
 * Replays the recorded solutions under an assets folder and turns each outcome into a PASS or FAIL
 * line and a count. Run first gathers all replays into one flat list, then hands that list to
 * ReplayPool, which calls Play for each entry, in a forked process where it can. The results come
 * back in list order, so an index into the pieces is also an index into the list.
 */
#include "tools/levelcheck/SolutionReplays.h"

#include <utility>

#include "engine/reflect/Assets.h"
#include "engine/reflect/Prefab.h"
#include "engine/reflect/Resources.h"
#include "game/replay/SolutionCheck.h"
#include "game/replay/SolutionPlayer.h"
#include "tools/levelcheck/ReplayPool.h"

namespace qm {

namespace {
// An error outranks the verdict: a replay that ends as expected still fails if the player reported
// errors, and the first of them is shown.
void Play(const quill::Solution& s, const quill::Solution::Replay& replay, unsigned seed, const ReplayPool::Report& report) {
  quill::SolutionPlayer::Result r = quill::SolutionPlayer::PlayHeadless(s, replay, seed);
  const std::string what = quill::SolutionPlayer::Describe(s, replay, r.verdict, r.seconds);
  if (!r.errors.empty())
    report({false, what + ": " + r.errors.front()});
  else
    report({r.verdict == replay.expect, what + ", state " + r.stateHash});
}
}  // namespace

SolutionReplays::Summary SolutionReplays::Run(const std::string& root, const std::function<void(const std::string&)>& line,
                                              unsigned seed, int jobs) {
  Summary sum;
  // Set before the pool forks, so each child inherits the same root.
  Assets::SetRoot(root);
  Prefab::ClearFileCache();
  auto fail = [&](const std::string& what) {
    ++sum.failed;
    line("FAIL " + what);
  };
  for (const std::string& missing : quill::SolutionCheck::CheckAssets(root)) fail(missing);

  std::vector<quill::Solution> solutions;
  std::vector<std::string> files;
  std::vector<std::pair<size_t, size_t>> replays;  // (solution, replay in it)
  for (const std::string& rel : quill::SolutionCheck::ListFiles(root)) {
    std::vector<std::string> errors;
    // An unreadable file costs one failure and the loop goes on. Neither solutions nor files grows
    // for it, which keeps the two lists parallel.
    std::optional<quill::Solution> s = quill::Solution::Read(Assets::FullPath(rel), errors);
    if (!s) {
      fail(errors.empty() ? rel + ": cannot be read" : errors.front());
      continue;
    }
    // Runs before the push_back below, so solutions.size() is the index this solution is about to
    // get: with two stored, its replays are listed as (2, 0), (2, 1) and so on.
    for (size_t r = 0; r < s->replays.size(); ++r) replays.emplace_back(solutions.size(), r);
    solutions.push_back(std::move(*s));
    files.push_back(rel);
  }

  const std::vector<ReplayPool::Piece> pieces =
      ReplayPool::Run(replays.size(), jobs, [&](size_t i, const ReplayPool::Report& report) {
        const quill::Solution& s = solutions[replays[i].first];
        Play(s, s.replays[replays[i].second], seed, report);
      });
  for (size_t i = 0; i < pieces.size(); ++i) {
    for (const ReplayPool::Outcome& o : pieces[i].outcomes) {
      if (!o.isPassed) {
        fail(o.text);
        continue;
      }
      ++sum.passed;
      line("PASS " + o.text);
    }
    // A process that dies sends no closing record, so the missing isFinished flag is what reveals
    // it. The name comes from the lists here, as the child may have reported nothing.
    if (!pieces[i].isFinished) {
      const auto [file, replay] = replays[i];
      fail(files[file] + " '" + solutions[file].replays[replay].name + "': the replay crashed its process");
    }
  }
  return sum;
}

}  // namespace qm
