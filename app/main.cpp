#include <cstdio>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/reflect/Prefab.h"

using namespace qm;

namespace {
const char* kDefaultScene = "scenes/sample.json";

// Runs the scene headless at fixed 1/60 s frames: for tests, tools and machines without a display.
int RunHeadless(const AppOptions& opt) {
  Engine engine;
  Random::InitState(opt.seed);
  std::string scene = opt.scene.empty() ? kDefaultScene : opt.scene;
  std::vector<std::string> errors;
  if (!Prefab::LoadSceneFile(scene, errors)) {
    for (auto& e : errors) Log::Error(e);
    return 1;
  }
  int frames = opt.frames < 0 ? 600 : opt.frames;
  engine.RunFrames(frames);
  Log::Info("ran '" + engine.activeScene().name + "' headless for " + std::to_string(Time::frameCount) +
            " frames (" + std::to_string(Time::time) + " s of game time)");
  return 0;
}
}  // namespace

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
  if (!opt.headless) Log::Info("no window yet: running the headless loop on the sample scene");
  return RunHeadless(opt);
}
