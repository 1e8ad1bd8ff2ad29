#include <cstdio>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/AppOptions.h"
#include "game/flow/GameMode.h"
#include "game/flow/LevelCatalogue.h"
#include "game/replay/LevelStarter.h"
#include "game/replay/SolutionPlayer.h"

using namespace qm;

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  AppOptions opt;
  std::string error;
  if (!AppOptions::Parse(args, opt, error)) {
    std::fprintf(stderr, "quillmoor: %s\n%s", error.c_str(), AppOptions::Usage());
    return 2;
  }
  if (opt.help) {
    std::fputs(AppOptions::Usage(), stdout);
    return 0;
  }
  App::levelLoader = [](const std::string& level, std::vector<std::string>& errors) {
    return quill::LevelStarter::Launch(level, -1, errors) != nullptr;
  };
  App::replayRunner = &quill::SolutionPlayer::RunCommand;
  // Every shipped round: each normal-mode mission's rounds, and each level of the other modes.
  const quill::LevelCatalogue catalogue = quill::LevelCatalogue::LoadShipped();
  for (size_t m = 0; m < catalogue.missionRounds.size(); ++m)
    for (int r = 0; r < catalogue.missionRounds[m]; ++r) App::monkeyRounds.push_back({"Block/" + std::to_string(m + 1), r});
  for (int mode = 1; mode < static_cast<int>(catalogue.levelCounts.size()); ++mode)
    for (int n = 1; n <= catalogue.levelCounts[static_cast<size_t>(mode)]; ++n)
      App::monkeyRounds.push_back({quill::GameModeName(mode) + "/" + std::to_string(n), -1});
  App::monkeyRoundStarter = [](const Monkey::Round& r) {
    std::vector<std::string> errors;
    if (quill::LevelStarter::Launch(r.level, r.round, errors)) return true;
    for (auto& e : errors) std::fprintf(stderr, "quillmoor: %s\n", e.c_str());
    return false;
  };
#ifdef __EMSCRIPTEN__
  // In the browser Run() hands the loop to the page and never comes back, so the app must
  // outlive this frame: it lives as long as the page.
  return (new App(opt))->Run();
#else
  return App(opt).Run();
#endif
}
