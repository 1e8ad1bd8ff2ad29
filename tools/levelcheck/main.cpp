#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "tools/levelcheck/LevelCheck.h"
#include "tools/levelcheck/SolutionReplays.h"

// levelcheck [ASSETS_DIR]: loads every data file as the game does; exits 1 if any is wrong.
// levelcheck --replay-solutions [ASSETS_DIR]: plays every recorded solution and losing move;
// exits 1 if any misses its outcome. `--seed N` plays them from another seed than the game's;
// `--jobs N` plays N replays at once (each always plays in a process of its own).
int main(int argc, char** argv) {
  bool isReplay = false;
  unsigned seed = qm::SolutionReplays::Seed;
  int jobs = 1;
  std::string root = QM_ASSETS_DIR;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--replay-solutions")
      isReplay = true;
    else if (a == "--seed" && i + 1 < argc)
      seed = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
    else if (a == "--jobs" && i + 1 < argc)
      jobs = std::atoi(argv[++i]);
    else if (a.rfind("--", 0) == 0) {
      std::fprintf(stderr, "levelcheck: unknown option '%s'\nusage: levelcheck [--replay-solutions [--seed N] [--jobs N]] [ASSETS_DIR]\n", a.c_str());
      return 2;
    } else
      root = a;
  }
  // Problems are reported below, once each; the loaders' and the game's own log lines would
  // repeat them.
  qm::Log::SetMinimumLevel(qm::Log::Level::Error);
  qm::Log::SetSink([](qm::Log::Level, const std::string&) {});
  if (isReplay) {
    qm::SolutionReplays::Summary s = qm::SolutionReplays::Run(root, [](const std::string& line) {
      std::printf("%s\n", line.c_str());
      std::fflush(stdout);
    }, seed, jobs);
    std::printf("%d passed, %d failed\n", s.passed, s.failed);
    return s.failed == 0 ? 0 : 1;
  }
  qm::LevelCheck::Report r = qm::LevelCheck::Run(root);
  qm::Log::SetSink(nullptr);
  for (auto& w : r.warnings) std::printf("warning: %s\n", w.c_str());
  for (auto& e : r.errors) std::printf("error: %s\n", e.c_str());
  std::printf("levelcheck: %d files, %zu errors\n", r.filesChecked, r.errors.size());
  return r.errors.empty() ? 0 : 1;
}
