/*
 * Tests the road from a solution file to a verdict. JSON text is parsed into a Solution, whose
 * replays expand into pointer events stamped with frames; a headless player runs them against a
 * fixture level, and further tests cover the runner that plays a whole folder and the check that
 * files sit where they belong. ReplayRound and ReplayTarget give the fixture a level that a single
 * press or drag can decide. The asset root is shared by the whole process, so the tests that call
 * the player or the check set it first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/input/PointerEventData.h"
#include "engine/reflect/Assets.h"
#include "engine/reflect/Json.h"
#include "engine/reflect/Reflect.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelManager.h"
#include "game/flow/NormalLevelMap.h"
#include "game/replay/LevelStarter.h"
#include "game/replay/Solution.h"
#include "game/replay/SolutionCheck.h"
#include "game/replay/SolutionPlayer.h"
#include "tests/game/WinningRoundMap.h"
#include "tools/levelcheck/SolutionReplays.h"

using namespace quill;

// The fixture's pieces: a round that moves on half a second after its win, and a target that
// wins the round when pressed (or, with `minDrag`, when dragged at least that far), or loses
// the mission when it is a trap.
class ReplayRound : public test::WinningRoundMap {};
QM_TYPE_DERIVED(ReplayRound, LevelMap)

class ReplayTarget : public qm::Component {
 public:
  // Tested before the distance, so a trap loses on any release, however short or long the drag.
  bool isTrap = false;
  // In world units. At 0 a plain tap wins, because a drag of length 0 already satisfies the
  // comparison.
  float minDrag = 0;
  // The round is decided at release. Only the straight distance between press and release counts,
  // so a drag that returns to its start measures 0.
  void OnPointerUp(const qm::PointerEventData& e) override {
    auto* normal = dynamic_cast<NormalLevelMap*>(LevelManager::Instance->selectedLevelMap.get());
    if (isTrap)
      normal->Lose();
    else if ((e.worldPosition - e.pressWorldPosition).Magnitude() >= minDrag)
      normal->SetMissionWin();
  }
};
QM_FIELDS(ReplayTarget, isTrap, minDrag)

namespace {

// The build must define the macro as a string. The folder is laid out as an assets root of its
// own, with the solution files below solutions/.
const std::string kFixtures = QM_REPLAY_FIXTURES;

// For text that is well-formed JSON but breaks a rule of the format. Text that is accepted fails
// the test here, and the errors are still returned so the caller can go on to the next case.
std::vector<std::string> ParseErrors(const std::string& text) {
  std::vector<std::string> errors;
  EXPECT_FALSE(Solution::Parse(qm::Json::parse(text), "s.json", errors).has_value()) << text;
  return errors;
}

// Both fragments must occur in the same line, so the path of one error cannot pair up with the
// words of another.
bool AnyContains(const std::vector<std::string>& lines, const std::string& a, const std::string& b = "") {
  for (auto& l : lines)
    if (l.find(a) != std::string::npos && l.find(b) != std::string::npos) return true;
  return false;
}

// Puts one replay, or several separated by commas, into an otherwise valid file. The mistake under
// test is then inside the replay, and its path starts at /replays/0.
std::string Wrap(const std::string& replay) { return R"({"level": "Block/1", "round": 0, "replays": [)" + replay + "]}"; }

}  // namespace

// For a missing key the expected path ends in the key that should have been there, and for a clash
// between two entries it points at the later one.
TEST(SolutionFormat, EachMistakeIsNamedByItsPath) {
  struct Case {
    std::string text, path, words;
  };
  // Some texts hold a second mistake, such as the empty replays list beside a bad level, so all
  // errors are searched and not just the first. The swipe at 4.9 starts inside the limit of 5 but
  // would end at 4.9 + 0.5 = 5.4, which is why its start time is refused.
  const Case cases[] = {
      {R"({"level": "Block", "round": 0, "replays": []})", "/level", "Mode/N"},
      {R"({"level": "Castle/1", "round": 0, "replays": []})", "/level", "not a mode"},
      {R"({"level": "Block/0", "round": 0, "replays": []})", "/level", "level number"},
      {R"({"level": "Block/1", "round": -1, "replays": []})", "/round", "0 or more"},
      {R"({"level": "Block/1", "round": 0, "replays": []})", "/replays", "at least one"},
      {R"({"level": "Block/1", "round": 0, "replays": [], "extra": 1})", "/extra", "unknown key"},
      {Wrap(R"({"name": "a", "expect": "draw", "timeLimit": 5, "actions": []})"), "/replays/0/expect", "\"win\" or \"lose\""},
      {Wrap(R"({"name": "a", "expect": "win", "actions": []})"), "/replays/0/timeLimit", "missing"},
      {Wrap(R"({"name": "a", "expect": "win", "timeLimit": 0, "actions": []})"), "/replays/0/timeLimit", "more than 0"},
      {Wrap(R"({"name": "a", "expect": "win", "timeLimit": 5, "actions": [{"tap": [0, 0]}]})"), "/replays/0/actions/0/at", "missing"},
      {Wrap(R"({"name": "a", "expect": "win", "timeLimit": 5, "actions": [{"at": 1, "tap": [0]}]})"), "/replays/0/actions/0/tap", "[x, y]"},
      {Wrap(R"({"name": "a", "expect": "win", "timeLimit": 5, "actions": [{"at": 1, "tap": [0, 0], "press": [0, 0]}]})"),
       "/replays/0/actions/0", "exactly one"},
      {Wrap(R"({"name": "a", "expect": "win", "timeLimit": 5, "actions": [{"at": 2, "tap": [0, 0]}, {"at": 1, "tap": [0, 0]}]})"),
       "/replays/0/actions/1/at", "time order"},
      {Wrap(R"({"name": "a", "expect": "win", "timeLimit": 5, "actions": [{"at": 4.9, "swipe": {"from": [0, 0], "to": [1, 0], "seconds": 0.5}}]})"),
       "/replays/0/actions/0/at", "after the time limit"},
      {Wrap(R"({"name": "a", "expect": "win", "timeLimit": 5, "actions": [{"at": 1, "swipe": {"from": [0, 0], "seconds": 0.5}}]})"),
       "/replays/0/actions/0/swipe/to", "missing"},
      {Wrap(R"({"name": "a", "expect": "win", "timeLimit": 5, "actions": []}, {"name": "a", "expect": "lose", "timeLimit": 5, "actions": []})"),
       "/replays/1/name", "used twice"},
  };
  for (const Case& c : cases) {
    auto errors = ParseErrors(c.text);
    // The colon closes the path: an error at /replays/0/actions/0/at does not satisfy a case that
    // expects /replays/0/actions/0.
    EXPECT_TRUE(AnyContains(errors, "s.json: " + c.path + ":", c.words)) << c.text << "\n" << (errors.empty() ? "" : errors[0]);
  }
}

TEST(SolutionFormat, AFileNoReaderCanHoldIsRefusedNamingIt) {
  // The process id keeps test processes that run at the same time out of each other's folder.
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("qm-solution-" + std::to_string(::getpid()));
  // Makes a folder that bears a file's name, and with it the parent folder that the two files
  // below are written into.
  std::filesystem::create_directories(dir / "folder.json");
  // 1e400 is a well-formed JSON number but lies beyond the largest double, about 1.8e308. The
  // stream is a temporary, so the file is closed and complete when the statement ends.
  std::ofstream(dir / "huge.json") << Wrap(R"({"name": "a", "expect": "win", "timeLimit": 1e400, "actions": []})");
  // The brackets balance, so only the depth of 70000 can be the reason for refusing this one.
  std::ofstream(dir / "deep.json") << std::string(70000, '[') + std::string(70000, ']');
  const std::pair<const char*, const char*> cases[] = {
      {"folder.json", "is a folder"}, {"huge.json", "number overflow"}, {"deep.json", "nested deeper than"}};
  for (const auto& [name, words] : cases) {
    std::vector<std::string> errors;
    const std::string file = (dir / name).string();
    EXPECT_FALSE(Solution::Read(file, errors)) << name;
    EXPECT_TRUE(AnyContains(errors, file + ": ", words)) << name << ": " << (errors.empty() ? "" : errors[0]);
  }
  // The loop uses EXPECT and not ASSERT, so a case that fails does not skip this removal.
  std::filesystem::remove_all(dir);
}

TEST(SolutionFormat, SwipesAndTapsBecomeFrameStampedPointerEvents) {
  std::vector<std::string> errors;
  auto s = Solution::Parse(qm::Json::parse(Wrap(R"({"name": "a", "expect": "win", "timeLimit": 5, "actions": [
      {"at": 1, "swipe": {"from": [0, 0], "to": [0, 3], "seconds": 0.05}},
      {"at": 1.02, "tap": [2, 2]}]})")), "s.json", errors);
  // The message is built only when the assertion fails, so errors[0] is not touched while the list
  // is empty.
  ASSERT_TRUE(s) << errors[0];
  using K = Solution::PointerEvent::Kind;
  // At 60 frames a second the swipe starts at frame 60 and its 0.05 s make 3 frames. The tap at
  // 1.02 s falls at 61.2 and is expected on frame 61, with its release one frame later. Where both
  // actions have an event on the same frame, the swipe, listed first, goes first.
  auto events = s->replays[0].Expand(1.0f / 60);
  // The swipe lasts three frames: press at 60, a move each frame to the end at 63, release at 64.
  // The tap starting at frame 61 is played in among them, in time order.
  const std::vector<std::pair<int, K>> expected = {{60, K::Press}, {61, K::Move},  {61, K::Press},
                                                   {62, K::Move},  {62, K::Release}, {63, K::Move}, {64, K::Release}};
  // Stops the test on a wrong count, since the loop and the checks after it index both lists.
  ASSERT_EQ(events.size(), expected.size());
  for (size_t i = 0; i < events.size(); ++i) {
    EXPECT_EQ(events[i].frame, expected[i].first) << i;
    EXPECT_EQ(events[i].kind, expected[i].second) << i;
  }
  // The first of three moves covers a third of the way from y 0 to y 3, and the last move, at
  // index 5, lands exactly on the end point. Index 2 is the tap's press, which keeps its own
  // position.
  EXPECT_FLOAT_EQ(events[1].world.y, 1);
  EXPECT_FLOAT_EQ(events[5].world.y, 3);
  EXPECT_FLOAT_EQ(events[2].world.x, 2);
}

// A riddle's answers swap sides: a tap may name the object it lands on instead of a point.
TEST(SolutionFormat, ATapMayNameTheObjectItTaps) {
  std::vector<std::string> errors;
  auto s = Solution::Parse(qm::Json::parse(Wrap(R"({"name": "a", "expect": "win", "timeLimit": 5, "actions": [
      {"at": 1, "tap": "Answer 1"}]})")), "s.json", errors);
  ASSERT_TRUE(s) << errors[0];
  auto events = s->replays[0].Expand(1.0f / 60);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].kind, Solution::PointerEvent::Kind::Press);
  // The name travels on the event itself; expanding needs no level to look the object up in.
  EXPECT_EQ(events[0].target, "Answer 1");
  EXPECT_EQ(events[1].kind, Solution::PointerEvent::Kind::Release);
  // A number is neither a point nor a name, so it is refused.
  EXPECT_TRUE(ParseErrors(Wrap(R"({"name": "a", "expect": "win", "timeLimit": 5, "actions": [{"at": 1, "tap": 3}]})")).size() > 0);
}

TEST(LevelStarter, ParsesModeAndNumber) {
  // The mode starts at -1 because Block is mode 0: a parser that left it unset would otherwise
  // pass.
  int mode = -1, n = 0;
  std::string why;
  EXPECT_TRUE(LevelStarter::ParseLevel("Block/3", mode, n, why));
  EXPECT_EQ(mode, 0);
  EXPECT_EQ(n, 3);
  EXPECT_TRUE(LevelStarter::ParseLevel("Tower/12", mode, n, why));
  EXPECT_EQ(mode, 2);
  EXPECT_EQ(n, 12);
  // The number must fill everything after the slash, so "2a" is not read as 2, and mode names are
  // matched with their case, so "block" is unknown.
  for (const char* bad : {"Block", "Block/", "Block/x", "Block/-1", "Block/2a", "block/1", "/1"})
    EXPECT_FALSE(LevelStarter::ParseLevel(bad, mode, n, why)) << bad;
}

TEST(SolutionPlayer, ReachesTheGamesOwnVerdictThroughTheRealLevelPath) {
  // The player is given no root, so the fixture folder has to be the asset root before a level is
  // played.
  qm::Assets::SetRoot(kFixtures);
  std::vector<std::string> errors;
  auto round0 = Solution::Read(kFixtures + "/solutions/Block/Level 1/round 0.json", errors);
  auto round1 = Solution::Read(kFixtures + "/solutions/Block/Level 1/round 1.json", errors);
  ASSERT_TRUE(round0 && round1) << errors[0];

  auto win = SolutionPlayer::PlayHeadless(*round0, round0->replays[0], 1);
  // Problems that keep a replay from being played are reported here, apart from the verdict.
  EXPECT_TRUE(win.errors.empty());
  // The window for the time is 1.00 to 1.10 s: 0.5 s until the tap plus 0.5 s until the win is
  // recorded, with a little room for the frames in between.
  EXPECT_EQ(win.verdict, Solution::Verdict::Win);
  // Tapped at 0.5 s; the round records its win half a second later.
  EXPECT_NEAR(win.seconds, 1.05f, 0.05f);

  auto lose = SolutionPlayer::PlayHeadless(*round0, round0->replays[1], 1);
  EXPECT_EQ(lose.verdict, Solution::Verdict::Lose);
  // The lose screen comes a second after the loss.
  EXPECT_NEAR(lose.seconds, 1.6f, 0.05f);

  // Round 1 is started directly, and the drag is measured in world units through the camera.
  auto swipe = SolutionPlayer::PlayHeadless(*round1, round1->replays[0], 1);
  EXPECT_EQ(swipe.verdict, Solution::Verdict::Win);
  auto shortSwipe = SolutionPlayer::PlayHeadless(*round1, round1->replays[1], 1);
  // A drag that is too short neither wins nor loses, so the replay runs out its time and the
  // verdict stays None.
  EXPECT_EQ(shortSwipe.verdict, Solution::Verdict::None);
  EXPECT_NEAR(shortSwipe.seconds, 3.0f, 0.02f) << "played to the time limit";
}

TEST(SolutionPlayer, RefusesALevelTheCatalogueDoesNotHave) {
  qm::Assets::SetRoot(kFixtures);
  std::vector<std::string> errors;
  auto s = Solution::Parse(qm::Json::parse(R"({"level": "Block/2", "round": 0, "replays": [
      {"name": "a", "expect": "win", "timeLimit": 1, "actions": []}]})"), "s.json", errors);
  // The format alone cannot tell that Block/2 does not exist, so parsing succeeds and the refusal
  // has to come from the player.
  ASSERT_TRUE(s);
  auto r = SolutionPlayer::PlayHeadless(*s, s->replays[0], 1);
  EXPECT_TRUE(AnyContains(r.errors, "catalogue has 1 levels")) << (r.errors.empty() ? "" : r.errors[0]);
  // With a level that exists, the round is what stops the replay. Round 5 is also valid as far as
  // the format goes.
  s->level = "Block/1";
  s->round = 5;
  r = SolutionPlayer::PlayHeadless(*s, s->replays[0], 1);
  EXPECT_TRUE(AnyContains(r.errors, "no round 5"));
}

TEST(SolutionReplays, PrintsALinePerReplayAndCountsWhatMissed) {
  std::vector<std::string> lines;
  auto sum = qm::SolutionReplays::Run(kFixtures, [&](const std::string& l) { lines.push_back(l); });
  // A replay passes when its verdict is the expected one, so the trap that loses counts as passed.
  // The one failure is the fixture's short drag, which expects a win and gets no verdict.
  EXPECT_EQ(sum.passed, 3);
  EXPECT_EQ(sum.failed, 1);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_TRUE(AnyContains(lines, "PASS Block/1 round 0 'solution': win"));
  EXPECT_TRUE(AnyContains(lines, "PASS Block/1 round 0 'trap': lose", "(expected lose)"));
  EXPECT_TRUE(AnyContains(lines, "FAIL Block/1 round 1 'too short': none after 3.00 s (expected win)"));
}

TEST(SolutionReplays, PlaysTheSameInSeveralProcessesAsInOne) {
  std::vector<std::string> alone, shared;
  // The last two arguments are the seed and the number of processes; only the second differs
  // between the runs.
  auto one = qm::SolutionReplays::Run(kFixtures, [&](const std::string& l) { alone.push_back(l); }, 1, 1);
  auto several = qm::SolutionReplays::Run(kFixtures, [&](const std::string& l) { shared.push_back(l); }, 1, 3);
  // The lines are compared unsorted, so several processes must deliver them in the same order as
  // one. They must also reach the callback in this process, since it fills a local vector.
  EXPECT_EQ(shared, alone);
  EXPECT_EQ(several.passed, one.passed);
  EXPECT_EQ(several.failed, one.failed);
  // Without this, two runs that played nothing would count as equal.
  EXPECT_EQ(one.passed + one.failed, 4);
}

TEST(SolutionCheck, FilesMustSitAtTheirRoundAndEveryRoundNeedsOne) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("qm-solutions-" + std::to_string(::getpid()));
  // Clears what a stopped run with the same process id may have left; the copy below does not
  // overwrite existing files.
  fs::remove_all(dir);
  fs::copy(kFixtures, dir, fs::copy_options::recursive);
  // Put back at the end, so that later tests do not look for assets in a folder that has been
  // deleted.
  const std::string previous = qm::Assets::Root();
  qm::Assets::SetRoot(dir.string());
  // The untouched copy must give no errors, so the ones found below come from the changes made
  // here.
  EXPECT_TRUE(SolutionCheck::CheckAssets(dir.string()).empty());
  EXPECT_TRUE(SolutionCheck::CheckFile("solutions/Block/Level 1/round 0.json").empty());

  // Moved to the other round's place, and that round's own file gone.
  fs::remove(dir / "solutions/Block/Level 1/round 1.json");
  // The name now says round 1 while the content still says round 0.
  fs::rename(dir / "solutions/Block/Level 1/round 0.json", dir / "solutions/Block/Level 1/round 1.json");
  auto misplaced = SolutionCheck::CheckFile("solutions/Block/Level 1/round 1.json");
  EXPECT_TRUE(AnyContains(misplaced, "solutions/Block/Level 1/round 1.json: holds Block/1 round 0", "belongs at solutions/Block/Level 1/round 0.json"));
  // A missing file has no path to hand to CheckFile, so it takes the check over the whole folder
  // to find it.
  auto missing = SolutionCheck::CheckAssets(dir.string());
  EXPECT_TRUE(AnyContains(missing, "solutions/Block/Level 1/round 0.json: missing"));

  // A round the mission does not have, and a file where nothing wins.
  std::ofstream(dir / "solutions/Block/Level 1/round 7.json")
      << R"({"level": "Block/1", "round": 7, "replays": [{"name": "a", "expect": "lose", "timeLimit": 1, "actions": []}]})";
  // The file's name and content agree on round 7, so it is not misplaced. Both of its other
  // mistakes must be reported from one call.
  auto extra = SolutionCheck::CheckFile("solutions/Block/Level 1/round 7.json");
  EXPECT_TRUE(AnyContains(extra, "/round: Block/1 has no round 7"));
  EXPECT_TRUE(AnyContains(extra, "no replay wins the round"));
  qm::Assets::SetRoot(previous);
  fs::remove_all(dir);
}
