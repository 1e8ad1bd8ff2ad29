#include "app/Monkey.h"

#include <SDL.h>
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/InputState.h"

namespace qm {

namespace {
constexpr float FrameTime = 1.0f / 60.0f;
constexpr int FramesPerSecond = 60;

// The process's resident memory and its peak, in kB, as the kernel counts them.
void Memory(long& rss, long& peak) {
  rss = peak = 0;
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) rss = std::atol(line.c_str() + 6);
    if (line.rfind("VmHWM:", 0) == 0) peak = std::atol(line.c_str() + 6);
  }
}

void Mix(uint64_t& h, uint64_t v) {
  h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
}

void SignatureOf(const GameObject* go, uint64_t& h) {
  if (!go->activeInHierarchy()) return;
  Mix(h, std::hash<std::string>()(go->name));
  const Vec3 p = go->transform->position();
  // Whole hundredths of a unit: a drifting particle counts, float noise does not.
  Mix(h, static_cast<uint64_t>(static_cast<int64_t>(p.x * 100)));
  Mix(h, static_cast<uint64_t>(static_cast<int64_t>(p.y * 100)));
  for (int i = 0; i < go->childCount(); ++i) SignatureOf(go->GetChild(i), h);
}
}  // namespace

Monkey::Monkey(unsigned s, std::vector<Round> r, RoundStarter start)
    : seed(s), rng(s), rounds(std::move(r)), startRound(std::move(start)) {}

Monkey::Outcome Monkey::Run(Engine& e, int seconds, const std::function<void()>& afterFrame) {
  engine = &e;
  const int frames = seconds * FramesPerSecond;
  // First a quick tour: the home screen, then every shipped round for 3 s each, so that all the
  // game's data has been loaded once early on and later memory growth means a leak. Then each
  // round in turn again for an equal share of what is left (at least 3 s, at most 2 min: the
  // watchdog needs longer than its 30 s to see anything).
  const int tour = 3 * FramesPerSecond;
  const int tourEnd = tour * static_cast<int>(rounds.size() + 1);
  const int slice = std::clamp((frames - tourEnd) / static_cast<int>(rounds.size() + 1), tour, 120 * FramesPerSecond);
  auto isRoundDue = [&](int f) {
    if (f <= 0 || rounds.empty()) return false;
    return f < tourEnd ? f % tour == 0 : (f - tourEnd) % slice == 0;
  };
  if (frame == 0) {
    std::printf("monkey: seed %u, %d s, %zu rounds, 3 s each then %d s each\n", seed, seconds, rounds.size(),
                slice / FramesPerSecond);
    std::fflush(stdout);
  }
  // A game started afresh has no finger down and is not paused.
  plan.clear();
  isPaused = false;
  lastChangeFrame = frame;
  for (; frame < frames && !isStuck; ++frame) {
    if (e.IsQuitRequested()) {
      ++quits;
      std::printf("monkey: the game closed itself at %.1f s; starting it again\n", static_cast<double>(frame) / FramesPerSecond);
      std::fflush(stdout);
      return Outcome::Quit;
    }
    if (isRoundDue(frame)) {
      const Round& r = rounds[nextRound++ % rounds.size()];
      if (!startRound(r)) {
        std::printf("monkey: %s round %d could not be started (seed %u)\n", r.level.c_str(), r.round, seed);
        return Outcome::Failed;
      }
      ++roundsStarted;
    }
    Act();
    e.Frame(FrameTime);
    if (afterFrame) afterFrame();
    CheckWatchdog(e);
    if ((frame + 1) % (60 * FramesPerSecond) == 0) Report(frame + 1);
  }
  Report(frame);
  if (isStuck) {
    std::printf("monkey: STUCK: no screen change and no press accepted for %d s, up to %.1f s into the run; "
                "reproduce with --monkey %d --seed %u\n",
                StuckSeconds, static_cast<double>(frame) / FramesPerSecond, seconds, seed);
    return Outcome::Stuck;
  }
  std::printf("monkey: done, no stuck state (seed %u)\n", seed);
  return Outcome::Done;
}

void Monkey::Act() {
  if (plan.empty()) QueueGesture();
  while (!plan.empty() && plan.front().frame <= frame) {
    const Step s = plan.front();
    plan.erase(plan.begin());
    switch (s.kind) {
      case Step::Kind::Down:
        Finger(SDL_FINGERDOWN, s.x, s.y);
        break;
      case Step::Kind::Move: Finger(SDL_FINGERMOTION, s.x, s.y); break;
      case Step::Kind::Up:
        Finger(SDL_FINGERUP, s.x, s.y);
        ++fingerId;
        break;
      case Step::Kind::Back: Key(SDL_KEYDOWN); break;
      case Step::Kind::BackUp: Key(SDL_KEYUP); break;
      case Step::Kind::Pause:
        isPaused = true;
        engine->SendApplicationPause(true);
        break;
      case Step::Kind::Resume:
        isPaused = false;
        engine->SendApplicationPause(false);
        break;
    }
  }
}

// One gesture, laid out over the frames to come, after a short idle wait.
void Monkey::QueueGesture() {
  auto uniform = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); };
  auto frames = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };
  int at = frame + frames(2, 40);
  const int kind = frames(0, 99);
  ++gestures;
  if (kind < 4) {
    plan.push_back({at, Step::Kind::Back});
    plan.push_back({at + 1, Step::Kind::BackUp});
    ++backs;
    return;
  }
  if (kind < 6) {
    plan.push_back({at, Step::Kind::Pause});
    plan.push_back({at + frames(5, 90), Step::Kind::Resume});
    ++pauses;
    return;
  }
  const float x = uniform(0.02f, 0.98f), y = uniform(0.02f, 0.98f);
  plan.push_back({at, Step::Kind::Down, x, y});
  if (kind < 60) {  // a tap
    plan.push_back({at + frames(1, 8), Step::Kind::Up, x, y});
    return;
  }
  // A drag (slow, anywhere) or a swipe (fast, long): the finger moves every frame.
  const bool isSwipe = kind < 85;
  const int steps = isSwipe ? frames(3, 8) : frames(10, 60);
  const float tx = uniform(0.02f, 0.98f), ty = uniform(0.02f, 0.98f);
  for (int i = 1; i <= steps; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(steps);
    plan.push_back({at + i, Step::Kind::Move, x + (tx - x) * t, y + (ty - y) * t});
  }
  plan.push_back({at + steps + 1, Step::Kind::Up, tx, ty});
}

void Monkey::Finger(uint32_t type, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = fingerId;
  e.tfinger.x = x;
  e.tfinger.y = y;
  e.tfinger.pressure = 1;
  Input::HandleSdlEvent(e);
}

// The device's back button reaches the game as Escape.
void Monkey::Key(uint32_t type) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = SDLK_ESCAPE;
  e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
  Input::HandleSdlEvent(e);
}

// A press the UI took or that landed on a collider: the game accepted input.
bool Monkey::IsPressAccepted() const {
  for (const auto& p : InputState::Get().pointers)
    if (p.pressedThisFrame && (p.isUiOwned || p.target)) return true;
  return false;
}

uint64_t Monkey::ScreenSignature(Engine& e) {
  uint64_t h = 0;
  for (const GameObject* root : e.activeScene().GetRootGameObjects()) SignatureOf(root, h);
  return h;
}

void Monkey::CheckWatchdog(Engine& e) {
  if (IsPressAccepted()) {
    ++accepted;
    lastChangeFrame = frame;
  }
  // The screen is looked at twice a second; a pause holds the game still on purpose.
  if (frame % (FramesPerSecond / 2) == 0) {
    const uint64_t signature = ScreenSignature(e);
    if (signature != lastSignature || isPaused) lastChangeFrame = frame;
    lastSignature = signature;
  }
  if (frame - lastChangeFrame > StuckSeconds * FramesPerSecond) isStuck = true;
}

void Monkey::Report(int at) const {
  long rss = 0, peak = 0;
  Memory(rss, peak);
  // What the program holds, apart from what the allocator keeps back: tells a leak from reuse.
#ifdef __EMSCRIPTEN__
  const long heap = static_cast<long>(mallinfo().uordblks / 1024);  // the browser's libc has no mallinfo2
  const long trimmed = rss;
#else
  const long heap = static_cast<long>(mallinfo2().uordblks / 1024);
  // glibc keeps the free pages of passing peaks (a level's load, a panel full of text) mapped; the
  // resident size once they are handed back tells memory still held from the allocator's
  // high-water mark.
  malloc_trim(0);
  long trimmed = 0, unused = 0;
  Memory(trimmed, unused);
#endif
  std::printf("monkey: %d s: %ld gestures (%ld accepted presses, %ld back, %ld pauses), %ld rounds started, "
              "%ld restarts, rss %ld kB, peak %ld kB, heap in use %ld kB, rss after trim %ld kB\n",
              at / FramesPerSecond, gestures, accepted, backs, pauses, roundsStarted, quits, rss, peak, heap, trimmed);
  std::fflush(stdout);
}

}  // namespace qm
