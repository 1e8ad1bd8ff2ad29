/*
 * Checks animation playback, skeleton posing and the skeleton parser on a small skeleton held as
 * text. Load parses it afresh for each test that plays or poses, Play moves a state on in frames
 * of 1/60 s, and Recorder turns the callbacks into lines whose order and number can be compared.
 * Poses are read straight from the bones and slots after Apply. The two SkeletonData tests bring
 * texts of their own, mostly to pin down the error messages.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/AnimationState.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonData.h"
#include "engine/core/Log.h"

using namespace qm;

namespace {
// Two bones, one slot with two attachments across skins "0" and "1"; "idle" lasts 1 s and has
// a "step" event at 0.5; "run" lasts 0.4 s; "die" 0.6 s and swaps the attachment.
const char* kSkeleton = R"({
  "name": "tester",
  "bones": [{"name": "root"}, {"name": "arm", "parent": "root", "x": 1, "rotation": 10}],
  "slots": [{"name": "hand", "bone": "arm", "attachment": "open"}],
  "skins": {
    "default": {"hand": {"open": {"image": "", "width": 1, "height": 1}, "fist": {"image": "", "width": 0.5, "height": 0.5}}},
    "1": {"hand": {"open": {"image": "", "x": 0.2, "width": 2, "height": 2}}}
  },
  "events": {"step": {"int": 3, "string": "left"}},
  "animations": {
    "idle": {"bones": {"arm": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 90}]}},
             "events": [{"time": 0.5, "name": "step", "float": 0.25}]},
    "run": {"bones": {"arm": {"translate": [{"time": 0, "x": 0, "curve": "stepped"}, {"time": 0.4, "x": 2}]}}},
    "die": {"slots": {"hand": {"attachment": [{"time": 0.3, "name": "fist"}]}}, "duration": 0.6}
  }
})";

std::shared_ptr<SkeletonData> Load() {
  std::vector<std::string> errors;
  auto d = SkeletonData::Parse(Json::parse(kSkeleton), "tester.json", errors);
  // The message is built only when the check fails, which is when errors[0] exists.
  EXPECT_TRUE(errors.empty()) << errors[0];
  return d;
}

// Attach stores callbacks that hold `this`, so a Recorder must stay alive and in place for as long
// as the state is updated.
struct Recorder {
  std::vector<std::string> lines;
  void Attach(AnimationState& s) {
    s.onStart = [this](TrackEntry& e) { lines.push_back("start " + e.Name()); };
    s.onEnd = [this](TrackEntry& e) { lines.push_back("end " + e.Name()); };
    s.onComplete = [this](TrackEntry& e) { lines.push_back("complete " + e.Name()); };
    s.onEvent = [this](TrackEntry& e, const EventData& ev) {
      lines.push_back("event " + ev.name + " " + std::to_string(ev.intValue) + " " + ev.stringValue + " " + e.Name());
    };
  }
  int Count(const std::string& l) const { return static_cast<int>(std::count(lines.begin(), lines.end(), l)); }
};

// Steps whole frames until `seconds` is covered: 0.35 s makes 21 frames. The margin of 1e-6
// absorbs small rounding errors in t that could add one more.
void Play(AnimationState& s, float seconds, float step = 1.0f / 60.0f) {
  for (float t = 0; t < seconds - 1e-6f; t += step) s.Update(step);
}
}  // namespace

TEST(AnimationState, QueuedAnimationStartsWhenTheCurrentOneEnds) {
  auto data = Load();
  AnimationState s(data);
  Recorder r;
  r.Attach(s);
  s.SetAnimation(0, "run", false);
  s.AddAnimation(0, "idle", true, 0);
  // 0.35 s stops short of run's 0.4 s; the next 0.1 s carries the track to about 0.45 s, past the
  // change.
  Play(s, 0.35f);
  EXPECT_EQ(s.GetCurrent(0)->Name(), "run");
  Play(s, 0.1f);
  EXPECT_EQ(s.GetCurrent(0)->Name(), "idle");
  // The finished animation reports its completion and its end before the next one starts. idle is
  // only about 0.05 s in, so its step event at 0.5 is not in the list.
  EXPECT_EQ(r.lines, (std::vector<std::string>{"start run", "complete run", "end run", "start idle"}));
}

TEST(AnimationState, QueuedBehindALoopWaitsForTheEndOfTheCurrentLoop) {
  auto data = Load();
  AnimationState s(data);
  s.SetAnimation(0, "idle", true);
  // This is 0.3 s into the second loop, so the change is due at 2 s: at 1.9 s idle still plays,
  // and at 2.05 s run has taken over.
  Play(s, 1.3f);
  s.AddAnimation(0, "run", false, 0);
  Play(s, 0.6f);
  EXPECT_EQ(s.GetCurrent(0)->Name(), "idle");
  Play(s, 0.15f);
  EXPECT_EQ(s.GetCurrent(0)->Name(), "run");
}

TEST(AnimationState, EventFiresOncePerLoopWithItsValues) {
  auto data = Load();
  AnimationState s(data);
  Recorder r;
  r.Attach(s);
  s.SetAnimation(0, "idle", true);
  // 3.2 s passes the event at 0.5, 1.5 and 2.5 and the loop's end at 1, 2 and 3.
  Play(s, 3.2f);
  EXPECT_EQ(r.Count("event step 3 left idle"), 3);
  EXPECT_EQ(r.Count("complete idle"), 3);
  // One big step across several loops still fires each loop's event.
  AnimationState big(data);
  Recorder r2;
  r2.Attach(big);
  big.SetAnimation(0, "idle", true);
  // 2.6 s passes three events, the last at 2.5, but only two loop ends, at 1 and 2.
  big.Update(2.6f);
  EXPECT_EQ(r2.Count("event step 3 left idle"), 3);
  EXPECT_EQ(r2.Count("complete idle"), 2);
}

TEST(AnimationState, SettingReplacesTheQueue) {
  auto data = Load();
  AnimationState s(data);
  Recorder r;
  r.Attach(s);
  s.SetAnimation(0, "run", false);
  s.AddAnimation(0, "idle", true, 0);
  // Cuts run short, which still reports its end, and drops the queued idle. The 2 s that follow
  // outlast die's 0.6 s, so an idle left in the queue would have had time to start.
  s.SetAnimation(0, "die", false);
  Play(s, 2.0f);
  EXPECT_EQ(s.GetCurrent(0)->Name(), "die");
  EXPECT_EQ(r.Count("start idle"), 0);
  EXPECT_EQ(r.Count("end run"), 1);
}

TEST(AnimationState, MissingAnimationIsReportedNotFatal) {
  auto data = Load();
  AnimationState s(data);
  s.SetAnimation(0, "idle", true);
  // In place before the two calls whose report it has to catch.
  LogCapture log;
  EXPECT_EQ(s.SetAnimation(0, "fly", true), nullptr);
  EXPECT_EQ(s.AddAnimation(0, "fly", true, 0), nullptr);
  EXPECT_TRUE(log.Contains("no animation 'fly'"));
  EXPECT_EQ(s.GetCurrent(0)->Name(), "idle") << "the track keeps what it played";
}

TEST(AnimationState, ACompletionHandlerMaySetTheNextAnimation) {
  auto data = Load();
  AnimationState s(data);
  // Called from within Update, so the entry `e` refers to can be replaced while that update is
  // still at work on it.
  s.onComplete = [&](TrackEntry& e) {
    if (e.Name() == "run") s.SetAnimation(0, "idle", true);
  };
  s.SetAnimation(0, "run", false);
  Play(s, 0.5f);  // the sanitizer build catches use of the replaced entry
  EXPECT_EQ(s.GetCurrent(0)->Name(), "idle");
}

TEST(AnimationState, ApplyPosesBonesAndSlots) {
  auto data = Load();
  Skeleton sk(data);
  AnimationState s(data);
  s.SetAnimation(0, "idle", true);
  // Half of idle's turn to 90 is 45, which is added to the arm's setup rotation of 10.
  s.Update(0.5f);
  s.Apply(sk);
  EXPECT_NEAR(sk.bones[1].rotation, 10 + 45, 1e-4f);

  s.SetAnimation(0, "run", false);
  // run's x key is an offset of 0 until 0.4 s, added to the arm's setup x of 1.
  s.Update(0.2f);
  s.Apply(sk);
  EXPECT_NEAR(sk.bones[1].x, 1, 1e-4f) << "stepped: holds the first key";
  EXPECT_NEAR(sk.bones[1].rotation, 10, 1e-4f) << "bones an animation does not key go back to setup";

  s.SetAnimation(0, "die", false);
  // die swaps the attachment at 0.3 s: at 0.2 s the hand is still open, and at 0.4 s it is a fist.
  s.Update(0.2f);
  s.Apply(sk);
  EXPECT_EQ(sk.slots[0].attachment, "open");
  s.Update(0.2f);
  s.Apply(sk);
  EXPECT_EQ(sk.slots[0].attachment, "fist");
  s.Update(5);
  s.Apply(sk);
  EXPECT_EQ(sk.slots[0].attachment, "fist") << "a finished animation holds its last pose";
}

TEST(Skeleton, SkinsPickAttachmentsAndFallBackToDefault) {
  auto data = Load();
  Skeleton sk(data);
  // The width tells the skins apart: open is 1 wide in the default skin and 2 in skin 1.
  EXPECT_FLOAT_EQ(sk.GetAttachment(0)->width, 1);
  EXPECT_TRUE(sk.SetSkin("1"));
  EXPECT_FLOAT_EQ(sk.GetAttachment(0)->width, 2);
  sk.slots[0].attachment = "fist";
  EXPECT_FLOAT_EQ(sk.GetAttachment(0)->width, 0.5f) << "skin 1 has no fist: the default's";
  // A name that isn't found returns false and leaves the skin already worn.
  EXPECT_FALSE(sk.SetSkin("7"));
  EXPECT_EQ(sk.SkinName(), "1");
  sk.UpdateWorldTransform();
  // The root is unmoved, so the arm's own x of 1 is also its world x.
  EXPECT_NEAR(sk.bones[1].world.tx, 1, 1e-5f);
}

TEST(SkeletonData, ErrorsNameTheFileAndPath) {
  std::vector<std::string> errors;
  // The text holds three separate faults. Parsing goes on past the first, so all are reported
  // together, yet no data comes back.
  auto d = SkeletonData::Parse(Json::parse(R"({"bones":[{"name":"root"},{"name":"a","parent":"nope"}],
      "animations":{"idle":{"bones":{"ghost":{}}, "events":[{"time":0,"name":"boom"}]}}})"), "hero.json", errors);
  EXPECT_EQ(d, nullptr);
  // Ends the test on a wrong count, since the lines below index the list.
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_EQ(errors[0], "hero.json: /bones/1/parent: no bone named 'nope' before this one");
  EXPECT_EQ(errors[1], "hero.json: /animations/idle/bones/ghost: no bone named 'ghost'");
  EXPECT_EQ(errors[2], "hero.json: /animations/idle/events/0/name: no event named 'boom' in \"events\"");
}

TEST(SkeletonData, TimelineKeysAreReadAndBadOnesNamed) {
  std::vector<std::string> errors;
  auto good = SkeletonData::Parse(Json::parse(R"({"bones":[{"name":"root"}], "slots":[{"name":"s","bone":"root"}],
      "animations":{"a":{"bones":{"root":{"rotate":[{"time":0,"angle":0},{"time":0.5,"angle":90}],
                                          "scale":[{"time":0.75,"x":2}]}},
                         "slots":{"s":{"attachment":[{"time":1.25,"name":null}],
                                       "color":[{"time":0.25,"color":"#FF000080"}]}}}}})"),
                                  "good.json", errors);
  ASSERT_TRUE(good) << (errors.empty() ? "" : errors[0]);
  const AnimationData* a = good->FindAnimation("a");
  ASSERT_TRUE(a);
  // No duration is written, so it comes from the keys; the timelines end at 0.5, 0.75, 1.25 and
  // 0.25.
  EXPECT_FLOAT_EQ(a->duration, 1.25f);  // the latest key of any timeline
  ASSERT_EQ(a->bones.size(), 1u);
  EXPECT_EQ(a->bones[0].rotate.size(), 2u);
  ASSERT_EQ(a->bones[0].scale.size(), 1u);
  EXPECT_FLOAT_EQ(a->bones[0].scale[0].value.y, 1);  // an unset scale axis stays 1
  ASSERT_EQ(a->slots.size(), 1u);
  // A key whose name is null is accepted and counted like the others.
  EXPECT_EQ(a->slots[0].attachment.size(), 1u);
  EXPECT_EQ(a->slots[0].color.size(), 1u);

  // Emptied so the comparison below sees the second text's errors alone.
  errors.clear();
  auto bad = SkeletonData::Parse(Json::parse(R"({"bones":[{"name":"root"}], "slots":[{"name":"s","bone":"root"}],
      "animations":{"a":{"bones":{"root":{"spin":[{"time":0},{"time":1}]}},
                         "slots":{"s":{"glow":[{"time":0}], "color":[{"time":0,"color":7}]}}}}})"),
                                 "bad.json", errors);
  EXPECT_EQ(bad, nullptr);
  // The whole list is compared, order included: the colour error comes before the glow one
  // although glow is written first.
  EXPECT_EQ(errors, (std::vector<std::string>{
                        "bad.json: /animations/a/bones/root/spin: unknown bone timeline (rotate, translate, scale)",
                        "bad.json: /animations/a/slots/s/color/0/color: expected a colour",
                        "bad.json: /animations/a/slots/s/glow: unknown slot timeline (attachment, color)"}));
}
