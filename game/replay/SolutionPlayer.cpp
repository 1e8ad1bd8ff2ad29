/*
 * Drives a recorded replay through the running game and reads the outcome back from the game's own
 * state. PlayHeadless and RunCommand both set up a throwaway save, build a player, call Start once
 * and then Step until it returns false. Step first waits for the round to start, then on each
 * frame feeds in the pointer events that are due and advances the engine by a fixed time. The
 * verdict comes from the default save and GameController, so the throwaway save must be in place
 * before the level is launched.
 */
#include "game/replay/SolutionPlayer.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/input/InputSimulator.h"
#include "engine/platform/services/HttpClient.h"
#include "engine/platform/services/RecordingNetwork.h"
#include "engine/platform/services/WebRequest.h"
#include "engine/platform/services/PingOperation.h"
#include "engine/reflect/Assets.h"
#include "engine/store/KeyValueStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelManager.h"
#include "game/flow/NormalLevelMap.h"
#include "game/progress/PrefInfo.h"
#include "game/replay/LevelStarter.h"
#include "game/replay/StateHash.h"

namespace quill {

namespace {
// The game scene's start-up (loading screen, home screen) takes about 1.6 s; a level that has
// not started after this many frames never will.
constexpr int kMaxLoadFrames = 600;

// The first active object of that name in the round being played.
qm::GameObject* FindInRound(qm::GameObject* at, const std::string& name) {
  // An inactive object hides its whole subtree from the search, so a tap cannot pick a target that
  // the round has switched off.
  if (!at || !at->activeInHierarchy()) return nullptr;
  if (at->name == name) return at;
  for (int i = 0; i < at->childCount(); ++i)
    if (qm::GameObject* found = FindInRound(at->GetChild(i), name)) return found;
  return nullptr;
}

// A normal level's root holds the map of the round being played, and the search starts there so
// that an object of the same name elsewhere under the root is not picked. Other levels are
// searched from their root. A missing link in the chain gives null.
qm::GameObject* RoundObject(const std::string& name) {
  GameController* gc = GameController::Instance;
  LevelManager* lm = gc ? gc->levelManager.get() : nullptr;
  LevelMap* root = lm ? lm->selectedLevelMap.get() : nullptr;
  auto* normal = dynamic_cast<NormalLevelMap*>(root);
  LevelMap* round = normal && normal->currentMap ? normal->currentMap.get() : root;
  return round ? FindInRound(round->gameObject, name) : nullptr;
}

}  // namespace

SolutionPlayer::ThrowawayStore::ThrowawayStore() {
  std::string pattern = (std::filesystem::temp_directory_path() / "qm-replay-XXXXXX").string();
  // mkdtemp writes the chosen name over the X's in place and returns null on failure, so dir is
  // set only when the folder exists, and the destructor removes only such a folder.
  if (mkdtemp(pattern.data())) dir = pattern;
  // Without a temporary folder the save stays beside the working directory, still apart from
  // the player's.
  qm::KeyValueStore::SetDefault(dir.empty() ? "qm-replay.db" : dir + "/" + qm::KeyValueStore::FileName);
}

SolutionPlayer::ThrowawayStore::~ThrowawayStore() {
  std::error_code ec;
  if (!dir.empty()) std::filesystem::remove_all(dir, ec);
}

SolutionPlayer::SolutionPlayer(qm::Engine& e, const Solution& s, const Solution::Replay& r)
    : engine(e),
      solution(s),
      replay(r),
      input(std::make_unique<qm::InputSimulator>(e)),
      services(qm::Services::InstallRecording()),
      events(r.Expand(FrameTime)) {}

// The counters remember what has been answered over the whole replay. The size is read again on
// each pass, so a request added while another is being answered is handled in the same call.
void SolutionPlayer::AnswerNetwork() {
  auto& network = *services.network;
  for (; pingsAnswered < network.pings.size(); ++pingsAnswered) network.pings[pingsAnswered].operation->Finish(true, 20, "");
  for (; getsAnswered < network.gets.size(); ++getsAnswered) {
    // A plain success whose byte count matches its body of 1024 spaces; the bytes are reported
    // before the request is finished.
    qm::HttpResponse ok;
    ok.isSuccess = true;
    ok.status = 200;
    ok.bytesReceived = 1024;
    ok.body = std::string(1024, ' ');
    network.gets[getsAnswered].request->ReportBytes(ok.bytesReceived);
    network.gets[getsAnswered].request->Finish(ok);
  }
}

// Defined here, where InputSimulator is a complete type. The header only declares it, and
// unique_ptr needs the full type to delete it.
SolutionPlayer::~SolutionPlayer() = default;

bool SolutionPlayer::Start(std::vector<std::string>& errors) {
  std::string why;
  // ParseLevel also fills in mode and level, which IsRoundRecorded later uses to look the round up
  // in the save.
  if (!LevelStarter::ParseLevel(solution.level, mode, level, why)) {
    errors.push_back(why);
    return false;
  }
  starter = LevelStarter::Launch(solution.level, solution.round, errors);
  return starter != nullptr;
}

bool SolutionPlayer::isRoundStarted() const { return starter && starter->isStarted; }

Solution::Verdict SolutionPlayer::verdict() const {
  if (!isRoundStarted()) return Solution::Verdict::None;
  if (IsRoundRecorded()) return Solution::Verdict::Win;
  // Without the round recorded, a decided level is a lost one: the lose screen was asked for.
  if (GameController::Instance && GameController::Instance->isLevelDone) return Solution::Verdict::Lose;
  return Solution::Verdict::None;
}

bool SolutionPlayer::IsRoundRecorded() const {
  qm::KeyValueStore& save = qm::KeyValueStore::Default();
  // The address is compared as well, because another store may have become the default with a
  // write count that happens to match.
  if (readFrom != &save || readAtWrite != save.writeCount()) {
    readFrom = &save;
    readAtWrite = save.writeCount();
    // A mission records its won rounds; a challenge level is one round, won once its record has stars.
    isRecorded = mode == 0 ? PrefInfo::IsRoundFinished(level, mode, solution.round) : PrefInfo::GetLevelStar(level, mode) > 0;
  }
  return isRecorded;
}

bool SolutionPlayer::Step() {
  if (!starter) return false;
  AnswerNetwork();
  if (!isRoundStarted()) {
    // 600 frames of 1/60 s give the level 10 s of game time to start. They do not count towards
    // seconds(), which uses roundFrames alone.
    if (++loadFrames > kMaxLoadFrames) return false;
    engine.Frame(FrameTime);
    return true;
  }
  // Tested before the events are queued as well as after the frame, so a round already decided
  // gets no further input.
  if (verdict() != Solution::Verdict::None || seconds() >= replay.timeLimit) return false;
  // An event for frame 0 is queued before the round's first engine frame, and several due on one
  // frame all go in together. The loop stops at the first event that is not due, so it relies on
  // events being in frame order.
  for (; nextEvent < events.size() && events[nextEvent].frame <= roundFrames; ++nextEvent) {
    const Solution::PointerEvent& e = events[nextEvent];
    switch (e.kind) {
      case Solution::PointerEvent::Kind::Press:
        if (e.target.empty()) {
          input->PressWorld(e.world);
        } else if (qm::GameObject* target = RoundObject(e.target)) {
          // The position is read at the moment of the tap, so a target that has moved is pressed
          // where it is now.
          input->PressWorld(qm::Vec2(target->transform->position()));
        } else {
          qm::Log::Error("replay: no '" + e.target + "' in the round to tap");
        }
        break;
      case Solution::PointerEvent::Kind::Move: input->MoveWorld(e.world); break;
      case Solution::PointerEvent::Kind::Release: input->Release(); break;
    }
  }
  engine.Frame(FrameTime);
  ++roundFrames;
  return verdict() == Solution::Verdict::None && seconds() < replay.timeLimit;
}

// Locals are destroyed in reverse order, so the player and the engine are gone before the store
// removes its folder. The seed is set before Start, so random draws made while the level loads
// repeat too.
SolutionPlayer::Result SolutionPlayer::PlayHeadless(const Solution& solution, const Solution::Replay& replay, unsigned seed) {
  Result result;
  ThrowawayStore store;
  qm::Engine engine;
  qm::Random::InitState(seed);
  SolutionPlayer player(engine, solution, replay);
  if (!player.Start(result.errors)) return result;
  while (player.Step()) {
  }
  if (!player.isRoundStarted()) result.errors.push_back(solution.level + ": the level did not start");
  result.verdict = player.verdict();
  result.seconds = player.seconds();
  // Taken while the engine and player still exist, since the hash reads the live physics world and
  // level.
  result.stateHash = StateHash::Hex(StateHash::OfCurrentLevel(static_cast<int>(result.verdict)));
  return result;
}

bool SolutionPlayer::RunCommand(const std::string& arg, qm::Engine& engine, const std::function<bool(int)>& afterFrame,
                                std::string& report) {
  // The last '#' splits the argument: "a.json#fast" gives the file "a.json" and the replay "fast",
  // while "a.json#" leaves the name empty and so plays the first replay.
  const size_t hash = arg.rfind('#');
  const std::string file = hash == std::string::npos ? arg : arg.substr(0, hash);
  const std::string name = hash == std::string::npos ? "" : arg.substr(hash + 1);
  std::error_code ec;
  // A file that exists under the path as given comes before one under the assets folder.
  const std::string full = std::filesystem::is_regular_file(file, ec) ? file : qm::Assets::FullPath(file);
  std::vector<std::string> errors;
  std::optional<Solution> solution = Solution::Read(full, errors);
  if (!solution) {
    report = errors.empty() ? full + ": cannot be read" : errors.front();
    return false;
  }
  const Solution::Replay* replay = &solution->replays.front();
  if (!name.empty()) {
    replay = nullptr;
    // The loop runs to the end, so of several replays with the same name the last one is played.
    for (const Solution::Replay& r : solution->replays)
      if (r.name == name) replay = &r;
    if (!replay) {
      report = full + ": has no replay named '" + name + "'";
      return false;
    }
  }
  ThrowawayStore store;
  SolutionPlayer player(engine, *solution, *replay);
  if (!player.Start(errors)) {
    report = errors.empty() ? solution->level + ": cannot be started" : errors.front();
    return false;
  }
  // When afterFrame stops the loop, the verdict is read as it stands, which is None for an
  // undecided round.
  while (player.Step())
    if (afterFrame && !afterFrame(player.isRoundStarted() ? player.roundFrames : -1)) break;
  const Solution::Verdict v = player.verdict();
  report = Describe(*solution, *replay, v, player.seconds()) + ", state " +
           StateHash::Hex(StateHash::OfCurrentLevel(static_cast<int>(v)));
  return v == replay->expect;
}

// The time is rounded to two decimals: 312 frames of 1/60 s print as "5.20".
std::string SolutionPlayer::Describe(const Solution& s, const Solution::Replay& r, Solution::Verdict v, float seconds) {
  char time[32];
  std::snprintf(time, sizeof time, "%.2f", seconds);
  return s.level + " round " + std::to_string(s.round) + " '" + r.name + "': " + Solution::VerdictName(v) + " after " +
         time + " s (expected " + Solution::VerdictName(r.expect) + ")";
}

}  // namespace quill
