#pragma once
#include <functional>
#include <string>

namespace qm {

// levelcheck --replay-solutions: replays every recorded solution and losing move under an
// assets folder through the game, headless and seeded, and compares the game's verdict with
// the one each replay expects. A shipped round without a recorded solution fails too.
class SolutionReplays {
 public:
  struct Summary {
    int passed = 0;
    int failed = 0;
  };
  // `line` receives one line per replay ("PASS …" or "FAIL …").
  // `seed` is the generator's start; authors try others to see that a round does not win by luck.
  // Each replay plays in a process of its own, as `quillmoor --replay` would; `jobs` of them
  // at once. The lines come in the same order for any `jobs`. Call it while no other thread runs.
  static Summary Run(const std::string& assetsRoot, const std::function<void(const std::string&)>& line,
                     unsigned seed = Seed, int jobs = 1);
  // The seed every replay starts from; the game's own default, so that `quillmoor --replay`
  // plays the same as the checker.
  static constexpr unsigned Seed = 1;
};

}  // namespace qm
