#include "tools/levelcheck/SolutionReplays.h"

#include "engine/reflect/Assets.h"
#include "engine/reflect/Prefab.h"
#include "engine/reflect/Resources.h"
#include "game/replay/SolutionCheck.h"
#include "game/replay/SolutionPlayer.h"

namespace qm {

SolutionReplays::Summary SolutionReplays::Run(const std::string& root, const std::function<void(const std::string&)>& line,
                                              unsigned seed) {
  Summary sum;
  Assets::SetRoot(root);
  Prefab::ClearFileCache();
  auto fail = [&](const std::string& what) {
    ++sum.failed;
    line("FAIL " + what);
  };
  for (const std::string& missing : quill::SolutionCheck::CheckAssets(root)) fail(missing);
  for (const std::string& rel : quill::SolutionCheck::ListFiles(root)) {
    std::vector<std::string> errors;
    std::optional<quill::Solution> s = quill::Solution::Read(Assets::FullPath(rel), errors);
    if (!s) {
      fail(errors.empty() ? rel + ": cannot be read" : errors.front());
      continue;
    }
    for (const quill::Solution::Replay& replay : s->replays) {
      quill::SolutionPlayer::Result r = quill::SolutionPlayer::PlayHeadless(*s, replay, seed);
      const std::string what = quill::SolutionPlayer::Describe(*s, replay, r.verdict, r.seconds);
      if (!r.errors.empty())
        fail(what + ": " + r.errors.front());
      else if (r.verdict != replay.expect)
        fail(what);
      else {
        ++sum.passed;
        line("PASS " + what);
      }
    }
  }
  return sum;
}

}  // namespace qm
