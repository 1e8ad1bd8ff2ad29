#include <cstdio>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/AppOptions.h"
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
#ifdef __EMSCRIPTEN__
  // In the browser Run() hands the loop to the page and never comes back, so the app must
  // outlive this frame: it lives as long as the page.
  return (new App(opt))->Run();
#else
  return App(opt).Run();
#endif
}
