#include <cstdio>
#include <string>

#include "engine/core/Log.h"
#include "tools/levelcheck/LevelCheck.h"

// levelcheck [ASSETS_DIR]: loads every data file as the game does; exits 1 if any is wrong.
int main(int argc, char** argv) {
  std::string root = argc > 1 ? argv[1] : QM_ASSETS_DIR;
  // Load errors are reported below, once each; the loaders' own log lines would repeat them.
  qm::Log::SetMinimumLevel(qm::Log::Level::Error);
  qm::Log::SetSink([](qm::Log::Level, const std::string&) {});
  qm::LevelCheck::Report r = qm::LevelCheck::Run(root);
  qm::Log::SetSink(nullptr);
  for (auto& w : r.warnings) std::printf("warning: %s\n", w.c_str());
  for (auto& e : r.errors) std::printf("error: %s\n", e.c_str());
  std::printf("levelcheck: %d files, %zu errors\n", r.filesChecked, r.errors.size());
  return r.errors.empty() ? 0 : 1;
}
