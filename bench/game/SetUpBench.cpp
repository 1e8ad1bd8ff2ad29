// bench_setup [ASSETS_DIR]: how long the player waits, headless, against the game's goals.
//
// Start-up: the game from its loading scene to a home screen that takes presses, frame by
// frame as a 60 Hz display shows it: a frame lasts 1/60 s, or its own work when that is
// longer, and that time is what the next frame is handed. Printed beyond the fixed waits the
// loading screens hold on purpose, which a faster machine would not shorten.
//
// Level set-up: the biggest shipped level set up again and again from the home screen, timed
// from the call to the end of the frame after it (load + copy + set-up + the first frame the
// level wakes in), alternating with another level so that each set-up builds a fresh copy.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/reflect/Assets.h"
#include "engine/reflect/Prefab.h"
#include "engine/reflect/Resources.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "game/flow/Controller.h"
#include "game/flow/GameController.h"
#include "game/flow/LoadingScreen.h"
#include "game/replay/SolutionPlayer.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kFrame = 1.0 / 60.0;
// The loading scene's pause before it starts loading and its full bar, and the game scene's
// loading screen before the home screen is set up.
constexpr double kFixedWaits = 0.1 + 0.3 + 1.5;
constexpr double kStartUpGoal = 0.3;  // seconds beyond the fixed waits
constexpr double kSetUpGoal = 3.0;    // ms, p99
constexpr int kSetUps = 200;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t i = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5));
  return v[i];
}

void UseNullScreen(qm::Engine& engine) {
  engine.GetSystem<qm::RenderSystem>().SetDevice(std::make_unique<qm::NullRenderDevice>(540, 960));
}

bool IsHomeInteractive() {
  quill::Controller* c = quill::Controller::Instance;
  if (!quill::GameController::Instance || !c) return false;
  qm::GameObject* cover = c->loadingObj.get();
  if (!cover || !cover->activeInHierarchy()) return true;
  const qm::CanvasGroup* group = cover->GetComponentInChildren<qm::CanvasGroup>(true);
  return group && !group->blocksRaycasts;
}

struct StartUp {
  bool reached = false;
  int frames = 0;
  double seconds = 0;      // as a 60 Hz display shows it
  double worstFrameMs = 0;
  double workMs = 0;       // the frames' own work
};

StartUp MeasureStartUp() {
  StartUp s;
  quill::SolutionPlayer::ThrowawayStore store;
  qm::Engine engine;
  qm::Random::InitState(1);
  UseNullScreen(engine);
  const Clock::time_point begin = Clock::now();
  std::vector<std::string> errors;
  if (!qm::Prefab::LoadSceneFile("scenes/loading.json", errors)) {
    for (auto& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
    return s;
  }
  double last = Ms(Clock::now() - begin) / 1000.0;
  s.seconds = std::max(last, kFrame);
  s.workMs = last * 1000.0;
  for (; s.frames < 1200 && !IsHomeInteractive(); ++s.frames) {
    const Clock::time_point t = Clock::now();
    engine.Frame(static_cast<float>(std::max(last, kFrame)));
    last = Ms(Clock::now() - t) / 1000.0;
    s.workMs += last * 1000.0;
    s.worstFrameMs = std::max(s.worstFrameMs, last * 1000.0);
    s.seconds += std::max(last, kFrame);
  }
  s.reached = IsHomeInteractive();
  return s;
}

struct Biggest {
  int level = 0;
  int other = 0;
};

// The Block level with the largest file, and another one to alternate with.
Biggest FindBiggest(const std::string& root) {
  Biggest b;
  std::uintmax_t size = 0;
  for (int n = 1;; ++n) {
    const std::filesystem::path p = std::filesystem::path(root) / "levels" / "Block" / ("Level " + std::to_string(n) + ".json");
    if (!std::filesystem::exists(p)) break;
    if (std::filesystem::file_size(p) > size) {
      size = std::filesystem::file_size(p);
      b.other = b.level;
      b.level = n;
    } else if (b.other == 0) {
      b.other = n;
    }
  }
  return b;
}

std::vector<double> MeasureSetUps(const Biggest& big, double& firstMs) {
  std::vector<double> times;
  quill::SolutionPlayer::ThrowawayStore store;
  qm::Engine engine;
  qm::Random::InitState(1);
  UseNullScreen(engine);
  std::vector<std::string> errors;
  if (!qm::Prefab::LoadSceneFile("scenes/game.json", errors)) return times;
  for (int i = 0; i < 600 && !IsHomeInteractive(); ++i) engine.Frame(static_cast<float>(kFrame));
  quill::GameController* game = quill::GameController::Instance;
  if (!game) return times;
  for (int i = 0; i <= kSetUps; ++i) {
    game->SetUp(big.other, 0, true, false);
    engine.Frame(static_cast<float>(kFrame));
    const Clock::time_point t = Clock::now();
    game->SetUp(big.level, 0, true, false);
    engine.Frame(static_cast<float>(kFrame));
    const double ms = Ms(Clock::now() - t);
    // The first one reads the level's file; the rest copy the kept template, as the game does.
    if (i == 0) firstMs = ms;
    else times.push_back(ms);
    engine.Frame(static_cast<float>(kFrame));
  }
  return times;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string root = argc > 1 ? argv[1] : QM_ASSETS_DIR;
  qm::Log::SetMinimumLevel(qm::Log::Level::Error);
  qm::Log::SetSink([](qm::Log::Level, const std::string&) {});
  qm::Assets::SetRoot(root);

  const StartUp s = MeasureStartUp();
  if (!s.reached) {
    std::printf("start-up: the home screen never took presses (%d frames)\n", s.frames);
    return 1;
  }
  const double beyond = s.seconds - kFixedWaits;
  std::printf("start-up to the interactive home: %.3f s in %d frames at 60 Hz (frames' own work %.0f ms, worst frame %.1f ms)\n",
              s.seconds, s.frames, s.workMs, s.worstFrameMs);
  std::printf("  beyond the fixed waits (%.1f s): %.3f s, goal <= %.1f s: %s\n", kFixedWaits, beyond, kStartUpGoal,
              beyond <= kStartUpGoal ? "met" : "MISSED");

  const Biggest big = FindBiggest(root);
  if (big.level == 0 || big.other == 0) {
    std::printf("level set-up: fewer than two Block levels under %s\n", root.c_str());
    return 1;
  }
  double firstMs = 0;
  const std::vector<double> t = MeasureSetUps(big, firstMs);
  if (t.empty()) {
    std::printf("level set-up: the game scene did not come up\n");
    return 1;
  }
  const double p99 = Percentile(t, 0.99);
  std::printf("level set-up of Block/%d (load + copy + set-up + next frame), %zu times: first %.3f ms, median %.3f ms, "
              "p99 %.3f ms, worst %.3f ms\n",
              big.level, t.size(), firstMs, Percentile(t, 0.5), p99, Percentile(t, 1.0));
  std::printf("  p99 goal <= %.1f ms: %s\n", kSetUpGoal, p99 <= kSetUpGoal ? "met" : "MISSED");
  return 0;
}
