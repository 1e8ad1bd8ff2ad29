/*
 * Turns JSON recordings of pointer input into checked Solution objects, and their actions into
 * events stamped with frame numbers. Read loads a file and hands it to Parse, which works down
 * through ParseReplay and ParseAction; they share one Reader that adds messages to the caller's
 * error list. Parsing goes on after many errors so that one pass can report several, yet a single
 * new error means no Solution is returned. Expand is a separate step that relies on the time order
 * parsing has checked.
 */
#include "game/replay/Solution.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/reflect/JsonText.h"
#include "game/replay/LevelStarter.h"

namespace quill {

namespace {

// Prefixes each message with the label and the JSON path. It holds a reference to the caller's
// error list, so it must not outlive that list.
class Reader {
 public:
  Reader(std::string label, std::vector<std::string>& errors) : label(std::move(label)), errors(errors) {}
  void Fail(const std::string& path, const std::string& what) { errors.push_back(label + ": " + path + ": " + what); }

  // Every key of `j` must be one of `known`.
  void KnownKeys(const qm::Json& j, const std::string& path, const std::set<std::string>& known) {
    // Callers make sure first that `j` is an object. An unknown key is only added to the errors
    // and does not turn the caller's result false; Parse notices it by the grown list.
    for (auto it = j.begin(); it != j.end(); ++it)
      if (!known.count(it.key())) Fail(path + "/" + it.key(), "unknown key");
  }
  bool Number(const qm::Json& j, const std::string& path, float& out, float min) {
    if (!j.is_number()) {
      Fail(path, "expected a number");
      return false;
    }
    // The range is tested after the conversion to float, so a value that is not finite as a float
    // is refused too. The minimum itself is allowed, and `out` is overwritten even when the test
    // fails.
    out = j.get<float>();
    if (!std::isfinite(out) || out < min) {
      Fail(path, "expected a number of at least " + std::to_string(min));
      return false;
    }
    return true;
  }
  bool Point(const qm::Json& j, const std::string& path, qm::Vec2& out) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) {
      Fail(path, "expected a world point [x, y]");
      return false;
    }
    out = {j[0].get<float>(), j[1].get<float>()};
    return true;
  }

  std::string label;
  std::vector<std::string>& errors;
};

bool ParseAction(Reader& r, const qm::Json& j, const std::string& path, Solution::Action& a) {
  using Kind = Solution::Action::Kind;
  if (!j.is_object()) {
    r.Fail(path, "expected an action object");
    return false;
  }
  r.KnownKeys(j, path, {"at", "press", "move", "release", "tap", "swipe"});
  if (!j.contains("at")) {
    r.Fail(path + "/at", "missing: when the action happens, in seconds");
    return false;
  }
  // A bad time is remembered rather than returned at once, so the rest of the action can still be
  // checked.
  bool ok = r.Number(j["at"], path + "/at", a.at, 0);
  int kinds = 0;
  // Each key present adds 1, so an action with both "press" and "tap" counts 2 and is refused, as
  // is one with neither these nor the others.
  for (const char* k : {"press", "move", "release", "tap", "swipe"}) kinds += j.contains(k);
  if (kinds != 1) {
    r.Fail(path, "expected exactly one of press, move, release, tap or swipe");
    return false;
  }
  if (j.contains("press")) {
    a.kind = Kind::Press;
    // The call stands to the left of `&& ok` so that it still runs, and reports its own error,
    // after an earlier failure.
    ok = r.Point(j["press"], path + "/press", a.pos) && ok;
  } else if (j.contains("move")) {
    a.kind = Kind::Move;
    ok = r.Point(j["move"], path + "/move", a.pos) && ok;
  } else if (j.contains("release")) {
    a.kind = Kind::Release;
    if (!j["release"].is_boolean() || !j["release"].get<bool>()) {
      r.Fail(path + "/release", "expected true");
      ok = false;
    }
  } else if (j.contains("tap")) {
    // An empty string is not taken as a button name; it goes on to Point, which refuses it.
    a.kind = Kind::Tap;
    // A riddle's answers swap sides at random: a tap may name its button instead of a point.
    if (j["tap"].is_string() && !j["tap"].get<std::string>().empty())
      a.target = j["tap"].get<std::string>();
    else
      ok = r.Point(j["tap"], path + "/tap", a.pos) && ok;
  } else {
    a.kind = Kind::Swipe;
    const qm::Json& s = j["swipe"];
    const std::string sp = path + "/swipe";
    if (!s.is_object()) {
      r.Fail(sp, "expected {\"from\": [x, y], \"to\": [x, y], \"seconds\": T}");
      return false;
    }
    r.KnownKeys(s, sp, {"from", "via", "to", "seconds"});
    for (const char* k : {"from", "to", "seconds"})
      if (!s.contains(k)) {
        r.Fail(sp + "/" + k, "missing");
        ok = false;
      }
    // The three members are read by name below, so they must exist by now. A bad "at" also ends
    // the parse here, leaving the swipe's points unchecked.
    if (!ok) return false;
    ok = r.Point(s["from"], sp + "/from", a.pos) && ok;
    ok = r.Point(s["to"], sp + "/to", a.to) && ok;
    ok = r.Number(s["seconds"], sp + "/seconds", a.seconds, 0) && ok;
    if (s.contains("via")) {
      const qm::Json& via = s["via"];
      if (!via.is_array()) {
        r.Fail(sp + "/via", "expected a list of points [[x, y], ...]");
        return false;
      }
      a.via.resize(via.size());
      for (size_t i = 0; i < via.size(); ++i)
        ok = r.Point(via[i], sp + "/via/" + std::to_string(i), a.via[i]) && ok;
    }
  }
  return ok;
}

bool ParseReplay(Reader& r, const qm::Json& j, const std::string& path, Solution::Replay& out) {
  if (!j.is_object()) {
    r.Fail(path, "expected a replay object");
    return false;
  }
  r.KnownKeys(j, path, {"name", "expect", "timeLimit", "actions"});
  bool ok = true;
  if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty()) {
    r.Fail(path + "/name", "expected a name");
    ok = false;
  } else {
    out.name = j["name"].get<std::string>();
  }
  // A missing or non-text value becomes an empty string, which matches neither verdict and so ends
  // in the same message as a wrong word.
  const std::string expect = j.contains("expect") && j["expect"].is_string() ? j["expect"].get<std::string>() : "";
  if (expect == "win")
    out.expect = Solution::Verdict::Win;
  else if (expect == "lose")
    out.expect = Solution::Verdict::Lose;
  else {
    r.Fail(path + "/expect", "expected \"win\" or \"lose\"");
    ok = false;
  }
  if (!j.contains("timeLimit")) {
    r.Fail(path + "/timeLimit", "missing: seconds the round may take");
    ok = false;
  } else if (r.Number(j["timeLimit"], path + "/timeLimit", out.timeLimit, 0) && out.timeLimit <= 0) {
    // Number accepts its minimum of 0, so a limit of exactly 0 has to be refused separately.
    r.Fail(path + "/timeLimit", "expected more than 0 seconds");
    ok = false;
  }
  if (!j.contains("actions") || !j["actions"].is_array()) {
    r.Fail(path + "/actions", "expected a list of actions");
    return false;
  }
  float last = 0;
  for (size_t i = 0; i < j["actions"].size(); ++i) {
    Solution::Action a;
    const std::string ap = path + "/actions/" + std::to_string(i);
    if (!ParseAction(r, j["actions"][i], ap, a)) {
      // A failed action does not move `last`, so the next one is compared with the last action
      // that parsed.
      ok = false;
      continue;
    }
    if (a.at < last) {
      r.Fail(ap + "/at", "actions must be in time order");
      ok = false;
    }
    // Only swipes have a length: one of 0.2 seconds at 11.9 ends at 12.1 and breaks a limit of 12.
    // Without a positive limit this test is skipped, so a missing limit is not reported again for
    // each action.
    if (a.at + a.seconds > out.timeLimit && out.timeLimit > 0) {
      r.Fail(ap + "/at", "the action ends after the time limit");
      ok = false;
    }
    last = a.at;
    out.actions.push_back(a);
  }
  return ok;
}

// Rounds to the nearest frame: 1.5 seconds at 60 frames a second is frame 90. The frame time must
// be above 0.
int FrameOf(float seconds, float frameTime) { return static_cast<int>(std::lround(seconds / frameTime)); }

// The point a fraction `t` of the way along a swipe's whole path, by length.
qm::Vec2 AlongPath(const Solution::Action& a, float t) {
  std::vector<qm::Vec2> points{a.pos};
  points.insert(points.end(), a.via.begin(), a.via.end());
  points.push_back(a.to);
  float total = 0;
  for (size_t i = 1; i < points.size(); ++i) total += qm::Vec2::Distance(points[i - 1], points[i]);
  // The distance still to go. With legs of 3 and 1 and t = 0.875, it starts at 3.5; the first leg
  // takes 3, and the point lies 0.5 along the second.
  float left = t * total;
  for (size_t i = 1; i < points.size(); ++i) {
    const float leg = qm::Vec2::Distance(points[i - 1], points[i]);
    // The test for a positive leg avoids dividing by zero when two neighbouring points coincide.
    if (left <= leg && leg > 0) return points[i - 1] + (points[i] - points[i - 1]) * (left / leg);
    left -= leg;
  }
  // Reached when rounding leaves a small remainder after the last leg, or when all points
  // coincide.
  return a.to;
}
}  // namespace

std::vector<Solution::PointerEvent> Solution::Replay::Expand(float frameTime) const {
  using PK = PointerEvent::Kind;
  std::vector<PointerEvent> out;
  for (const Action& a : actions) {
    const int f = FrameOf(a.at, frameTime);
    switch (a.kind) {
      case Action::Kind::Press: out.push_back({f, PK::Press, a.pos, {}}); break;
      case Action::Kind::Move: out.push_back({f, PK::Move, a.pos, {}}); break;
      case Action::Kind::Release: out.push_back({f, PK::Release, {}, {}}); break;
      case Action::Kind::Tap:
        out.push_back({f, PK::Press, a.pos, a.target});
        out.push_back({f + 1, PK::Release, {}, {}});
        break;
      case Action::Kind::Swipe: {
        // Even a swipe of 0 seconds gets one move, so it reaches its end point. With n = 10, the
        // press is on frame f, the moves on f + 1 to f + 10 and the release on f + 11.
        const int n = std::max(1, FrameOf(a.seconds, frameTime));
        out.push_back({f, PK::Press, a.pos, {}});
        for (int i = 1; i <= n; ++i) {
          const float t = static_cast<float>(i) / static_cast<float>(n);
          out.push_back({f + i, PK::Move, a.via.empty() ? a.pos + (a.to - a.pos) * t : AlongPath(a, t), {}});
        }
        out.push_back({f + n + 1, PK::Release, {}, {}});
        break;
      }
    }
  }
  // Actions are in time order, but a swipe's tail may reach past the next action's start.
  std::stable_sort(out.begin(), out.end(), [](const PointerEvent& x, const PointerEvent& y) { return x.frame < y.frame; });
  // The sort is stable, so events on the same frame keep the order they were added in; a tap's
  // press and the next action's events are not shuffled.
  return out;
}

std::optional<Solution> Solution::Parse(const qm::Json& j, const std::string& label, std::vector<std::string>& errors) {
  Reader r(label, errors);
  // The list may already hold messages from elsewhere, so success is judged by whether it grew,
  // not by whether it is empty.
  const size_t before = errors.size();
  if (!j.is_object()) {
    r.Fail("", "expected a solution object");
    return std::nullopt;
  }
  r.KnownKeys(j, "", {"level", "round", "replays"});
  Solution s;
  if (!j.contains("level") || !j["level"].is_string()) {
    r.Fail("/level", "expected the level as \"Mode/N\"");
  } else {
    s.level = j["level"].get<std::string>();
    int mode = 0, number = 0;
    std::string why;
    // Only the form of the text is checked; the parsed mode and number are dropped, and whether
    // the level exists is not looked at.
    if (!LevelStarter::ParseLevel(s.level, mode, number, why)) r.Fail("/level", why);
  }
  if (!j.contains("round") || !j["round"].is_number_integer() || j["round"].get<int>() < 0)
    r.Fail("/round", "expected the round index, 0 or more");
  else
    s.round = j["round"].get<int>();
  if (!j.contains("replays") || !j["replays"].is_array() || j["replays"].empty()) {
    r.Fail("/replays", "expected a list of at least one replay");
  } else {
    std::set<std::string> names;
    for (size_t i = 0; i < j["replays"].size(); ++i) {
      Replay rp;
      const std::string path = "/replays/" + std::to_string(i);
      // A replay that failed is left out of the name check, so a later one with the same name is
      // not called a duplicate.
      if (!ParseReplay(r, j["replays"][i], path, rp)) continue;
      if (!names.insert(rp.name).second) r.Fail(path + "/name", "'" + rp.name + "' is used twice");
      s.replays.push_back(std::move(rp));
    }
  }
  // Also catches errors that left ParseReplay's result true, such as unknown keys.
  if (errors.size() != before) return std::nullopt;
  return s;
}

std::optional<Solution> Solution::Read(const std::string& fullPath, std::vector<std::string>& errors) {
  qm::Json j;
  std::string error;
  if (!qm::JsonText::Load(fullPath, fullPath, j, error)) {
    errors.push_back(error);
    return std::nullopt;
  }
  // The path serves as the label, so each message names its file.
  return Parse(j, fullPath, errors);
}

const char* Solution::VerdictName(Verdict v) {
  switch (v) {
    case Verdict::Win: return "win";
    case Verdict::Lose: return "lose";
    default: return "none";
  }
}

std::string Solution::FilePath(const std::string& level, int round) {
  const size_t slash = level.find('/');
  // Without a slash the whole text becomes the mode and the number stays empty: "Block" gives
  // "solutions/Block/Level /round 0.json". The text is not validated here.
  const std::string mode = level.substr(0, slash);
  const std::string number = slash == std::string::npos ? "" : level.substr(slash + 1);
  return "solutions/" + mode + "/Level " + number + "/round " + std::to_string(round) + ".json";
}

}  // namespace quill
