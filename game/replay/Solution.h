#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/reflect/Json.h"

namespace quill {

// A recorded way of playing one round: timed pointer actions in world coordinates and the
// outcome they must reach. A round's file holds its solution and, where the round has them,
// the moves that lose it (see docs/levels.md, "Recorded solutions"):
//   {"level": "Block/1", "round": 0,
//    "replays": [{"name": "solution", "expect": "win", "timeLimit": 12,
//                 "actions": [{"at": 1.5, "swipe": {"from": [0, 1], "to": [0, 2.5], "seconds": 0.2}},
//                             {"at": 4, "tap": [1, -2]}, {"at": 5, "tap": "Answer 1"},
//                             {"at": 6, "press": [0, 0]}, {"at": 6.1, "move": [0.5, 0]},
//                             {"at": 6.2, "release": true}]}]}
// Times are seconds of game time from the moment the round was set up.
class Solution {
 public:
  enum class Verdict { None, Win, Lose };

  // One pointer event, already expanded from swipes and taps.
  struct PointerEvent {
    enum class Kind { Press, Move, Release };
    int frame = 0;  // the frame before which it is queued, counted from the round's set-up
    Kind kind = Kind::Press;
    qm::Vec2 world;
    std::string target;  // a press on this object of the round, wherever it is by then
  };

  struct Action {
    enum class Kind { Press, Move, Release, Tap, Swipe };
    Kind kind = Kind::Press;
    float at = 0;
    qm::Vec2 pos;      // press, move, tap; the start of a swipe
    std::string target;  // a tap on the object of that name in the round being played
    qm::Vec2 to;       // the end of a swipe
    float seconds = 0; // the length of a swipe
    // Corners a swipe passes between its start and end (a dig along a bent channel); the
    // finger keeps one speed along the whole path.
    std::vector<qm::Vec2> via;
  };

  struct Replay {
    std::string name;
    Verdict expect = Verdict::Win;
    float timeLimit = 0;
    std::vector<Action> actions;

    // The actions as frame-stamped pointer events for frames of `frameTime` seconds, in order.
    // A swipe presses at its start, moves once a frame and releases at its end; a tap releases
    // one frame after it presses.
    std::vector<PointerEvent> Expand(float frameTime) const;
  };

  std::string level;  // "Block/1": the mode's folder name and the mission number
  int round = 0;      // 0-based
  std::vector<Replay> replays;

  // The file at `fullPath`, or nothing with the reasons (each naming the file and JSON path).
  static std::optional<Solution> Read(const std::string& fullPath, std::vector<std::string>& errors);
  static std::optional<Solution> Parse(const qm::Json& j, const std::string& label, std::vector<std::string>& errors);

  static const char* VerdictName(Verdict v);
  // Where the file of round `round` of `level` lives under the assets folder:
  // "solutions/Block/Level 1/round 0.json".
  static std::string FilePath(const std::string& level, int round);
};

}  // namespace quill
