// bench_round [ASSETS_DIR]: plays every shipped round's recorded solution through the game,
// headless, and times each frame from the round's set-up to its verdict: physics, contacts,
// the game's logic and the liquid surfaces (drawn to a null device, so the metaball field and
// its contour are built but no pixels are filled). Prints each round's median and worst
// frame, then the heaviest round's.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/reflect/Assets.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "game/replay/SolutionCheck.h"
#include "game/replay/SolutionPlayer.h"

namespace {

// Frame times of one replay, kept in play order: the statistics sort a copy, never the vectors
// themselves. Each of them gives 0 for an empty vector, which main relies on, because a replay
// that could not start is still listed with no frames.
struct Timing {
  std::string round;
  std::vector<double> frames;  // milliseconds
  std::vector<double> heldFrames;  // those while a finger is down (a pipe level: a hose dragged)
  static double Median(const std::vector<double>& of) {
    std::vector<double> s = of;
    std::sort(s.begin(), s.end());
    // With an even count this takes the upper of the two middle values, not their average: of four
    // frames, index 2, the third smallest.
    return s.empty() ? 0 : s[s.size() / 2];
  }
  static double Worst(const std::vector<double>& of) { return of.empty() ? 0 : *std::max_element(of.begin(), of.end()); }
  double MedianAll() const {
    std::vector<double> s = frames;
    std::sort(s.begin(), s.end());
    return s.empty() ? 0 : s[s.size() / 2];
  }
  double Worst() const { return frames.empty() ? 0 : *std::max_element(frames.begin(), frames.end()); }
  double P99() const {
    std::vector<double> s = frames;
    std::sort(s.begin(), s.end());
    // Of 250 sorted frames this picks index 247, the third slowest. With 100 frames or fewer the
    // index is the last one, so p99 equals the worst.
    return s.empty() ? 0 : s[std::min(s.size() - 1, (s.size() * 99) / 100)];
  }
  double Mean() const {
    double t = 0;
    for (double f : frames) t += f;
    return frames.empty() ? 0 : t / static_cast<double>(frames.size());
  }
};

// Each replay gets an engine of its own. Locals are destroyed in reverse order, so the player goes
// before the engine it was given, and the store outlives both.
Timing Play(const quill::Solution& s, const quill::Solution::Replay& replay) {
  Timing t;
  t.round = s.level + " round " + std::to_string(s.round);
  quill::SolutionPlayer::ThrowawayStore store;
  qm::Engine engine;
  // Seeded anew per replay, so its random draws don't depend on the rounds played before it.
  qm::Random::InitState(1);
  auto& render = engine.GetSystem<qm::RenderSystem>();
  auto device = std::make_unique<qm::NullRenderDevice>(540, 960);
  // Taken before the move below, which leaves `device` empty; the render system owns the device
  // from then on.
  qm::NullRenderDevice* null = device.get();
  render.SetDevice(std::move(device));
  quill::SolutionPlayer player(engine, s, replay);
  std::vector<std::string> errors;
  if (!player.Start(errors)) {
    std::fprintf(stderr, "%s: %s\n", t.round.c_str(), errors.empty() ? "cannot start" : errors[0].c_str());
    return t;
  }
  for (;;) {
    // Read before the step, so the step that starts the round is left out and the one that ends it
    // is counted.
    const bool isRound = player.isRoundStarted();
    auto start = std::chrono::steady_clock::now();
    const bool more = player.Step();
    auto end = std::chrono::steady_clock::now();
    null->Reset();
    const double ms = std::chrono::duration<double, std::milli>(end - start).count();
    if (isRound) t.frames.push_back(ms);
    // Held frames are also in `frames`; the button is read as the step left it.
    if (isRound && qm::Input::GetMouseButton(0)) t.heldFrames.push_back(ms);
    if (!more) break;
  }
  return t;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string root = argc > 1 ? argv[1] : QM_ASSETS_DIR;
  qm::Log::SetMinimumLevel(qm::Log::Level::Error);
  qm::Log::SetSink([](qm::Log::Level, const std::string&) {});
  qm::Assets::SetRoot(root);
  std::vector<Timing> all;
  for (const std::string& rel : quill::SolutionCheck::ListFiles(root)) {
    std::vector<std::string> errors;
    auto s = quill::Solution::Read(qm::Assets::FullPath(rel), errors);
    if (!s) continue;
    // Only the first winning replay of a file is timed; a file without one adds no row.
    for (const auto& replay : s->replays)
      if (replay.expect == quill::Solution::Verdict::Win) {
        all.push_back(Play(*s, replay));
        break;
      }
  }
  if (all.empty()) {
    std::printf("no shipped round with a winning solution under %s\n", root.c_str());
    return 1;
  }
  std::printf("%-22s %7s %9s %9s %9s %9s\n", "round", "frames", "mean ms", "median ms", "p99 ms", "worst ms");
  double total = 0;
  size_t count = 0;
  for (const Timing& t : all) {
    std::printf("%-22s %7zu %9.3f %9.3f %9.3f %9.3f\n", t.round.c_str(), t.frames.size(), t.Mean(), t.MedianAll(), t.P99(), t.Worst());
    // Mean times frame count restores the round's total, so the overall mean weighs frames, not
    // rounds: 100 frames at 2 ms and 300 at 4 ms give 3.5, not 3.
    total += t.Mean() * static_cast<double>(t.frames.size());
    count += t.frames.size();
  }
  std::printf("all rounds: %zu frames, mean %.3f ms\n", count, count ? total / static_cast<double>(count) : 0.0);
  // Heaviest means the highest mean, not the worst single frame. The early return above guarantees
  // an element to dereference.
  const Timing& heaviest = *std::max_element(all.begin(), all.end(), [](const Timing& a, const Timing& b) { return a.Mean() < b.Mean(); });
  std::printf("heaviest round: %s, %zu frames: median %.3f ms, p99 %.3f ms, worst %.3f ms\n", heaviest.round.c_str(),
              heaviest.frames.size(), heaviest.MedianAll(), heaviest.P99(), heaviest.Worst());
  // The treasure mode's heaviest level, and its frames while a hose end is held.
  const Timing* pipe = nullptr;
  for (const Timing& t : all)
    if (t.round.rfind("Pipe/", 0) == 0 && (!pipe || t.Mean() > pipe->Mean())) pipe = &t;
  if (pipe)
    std::printf("heaviest pipe level: %s: median %.3f ms, worst %.3f ms; %zu frames with a hose held: median %.3f ms, worst %.3f ms\n",
                pipe->round.c_str(), pipe->MedianAll(), pipe->Worst(), pipe->heldFrames.size(), Timing::Median(pipe->heldFrames),
                Timing::Worst(pipe->heldFrames));
  return 0;
}
