/*
 * Plays clips from a JSON file on live scene objects and checks the poses, the events and what the
 * parser refuses. The fixture writes the file to a temporary folder and builds a Scene holding
 * Box, with Flag under Box. The scene is left inactive, so a test can still change the animator or
 * the listener before SetActive(true) wakes them. Time then moves on through Run, in engine
 * frames, or through a direct Advance. The last test needs no scene and hands faulty texts
 * straight to ClipSet::Parse.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/anim/ClipAnimator.h"
#include "engine/anim/ClipData.h"
#include "engine/anim/ClipEventReceiver.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Assets.h"
#include "engine/render/SpriteRenderer.h"

using namespace qm;

namespace {
namespace fs = std::filesystem;

// "walk" (2 s): Box goes from (0, 0) to (4, 2), turns to 90°, doubles its width, fades from white
// to black; Flag shows at 1 s; "Bell" rings at 0.5 with 7, 0.25, "ding" and a sound's path.
// "spin" loops every 1 s and ticks at 0.5; "hop" eases Box up by 1 in 1 s; "snap" steps it.
const char* kClips = R"({"clips": [
  {"name": "walk", "duration": 2,
   "tracks": [{"target": "Box",
               "position": [{"time": 0, "value": [0, 0]}, {"time": 2, "value": [4, 2]}],
               "rotation": [{"time": 0, "value": 0}, {"time": 2, "value": 90}],
               "scale": [{"time": 0, "value": [1, 1]}, {"time": 2, "value": [2, 1]}],
               "color": [{"time": 0, "value": "#FFFFFF"}, {"time": 2, "value": "#000000"}]},
              {"target": "Box/Flag", "active": [{"time": 0, "value": false}, {"time": 1, "value": true}]}],
   "events": [{"time": 0.5, "name": "Bell", "int": 7, "float": 0.25, "string": "ding", "object": "audio/bell.json"}]},
  {"name": "spin", "loop": true, "duration": 1,
   "tracks": [{"target": ".", "rotation": [{"time": 0, "value": 0}, {"time": 1, "value": 360}]}],
   "events": [{"time": 0.5, "name": "Tick"}]},
  {"name": "hop", "tracks": [{"target": "Box", "position": [{"time": 0, "value": [0, 0], "curve": "ease"}, {"time": 1, "value": [0, 1]}]}],
   "events": [{"time": 0, "name": "Start"}, {"time": 0.5, "name": "Switch"}, {"time": 0.6, "name": "Late"}]},
  {"name": "snap", "tracks": [{"target": "Box", "position": [{"time": 0, "value": [0, 0], "curve": "stepped"}, {"time": 1, "value": [0, 1]}]}]}
]})";

// Keeps a copy of each event in the order heard. With switchTo set, an event named Switch starts
// that clip from inside the callback, so the listener has to sit on the same object as the
// ClipAnimator.
class Listener : public Component, public ClipEventReceiver {
 public:
  std::vector<ClipEvent> heard;
  std::string switchTo;
  void OnClipEvent(const ClipEvent& e) override {
    heard.push_back(e);
    if (e.name == "Switch" && !switchTo.empty()) GetComponent<ClipAnimator>()->Play(switchTo);
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (auto& e : heard) out.push_back(e.name);
    return out;
  }
};

class ClipAnimatorTest : public ::testing::Test {
 protected:
  ClipAnimatorTest() {
    // The process id keeps test processes that run side by side out of each other's folder.
    root = fs::temp_directory_path() / ("qm_clips_" + std::to_string(::getpid()));
    fs::create_directories(root / "clips");
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before an animator reads it.
    std::ofstream(root / "clips" / "test.json") << kClips;
    Assets::SetRoot(root.string());
    GameObject* scene = GameObject::Create("Scene");
    // Inactive while it is built, so the animator doesn't start before its clip path and the
    // test's own settings are in place.
    scene->SetActive(false);
    box = GameObject::Create("Box");
    box->SetParent(scene, false);
    // A clip's position has only x and y; the 3 lets a test see that z is left alone.
    box->transform->localPosition = {0, 0, 3};
    sprite = box->AddComponent<SpriteRenderer>();
    flag = GameObject::Create("Flag");
    flag->SetParent(box, false);
    animator = scene->AddComponent<ClipAnimator>();
    animator->clips.SetPath("clips/test.json");
    listener = scene->AddComponent<Listener>();
    owner = scene;
  }
  ~ClipAnimatorTest() override {
    // With an error code remove_all reports a failed delete instead of throwing, and an exception
    // must not leave a destructor.
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  // Frames of 0.1 s.
  void Run(int frames) { engine.RunFrames(frames, 0.1f); }

  // A member, so it is built before the constructor's body creates the first GameObject.
  Engine engine;
  fs::path root;
  GameObject* owner = nullptr;
  GameObject* box = nullptr;
  GameObject* flag = nullptr;
  SpriteRenderer* sprite = nullptr;
  ClipAnimator* animator = nullptr;
  Listener* listener = nullptr;
};

TEST_F(ClipAnimatorTest, StartsWithTheFirstClipAndPosesEveryPropertyOnTheWay) {
  owner->SetActive(true);
  Run(10);  // 1 s: half way
  EXPECT_EQ(animator->CurrentClip(), "walk");
  // Half of walk's 2 s gives half of each change: position (2, 1), turn 45, x scale 1.5 and mid
  // grey. Flag's show key at 1 s has just been reached.
  EXPECT_NEAR(box->transform->localPosition.x, 2, 1e-3);
  EXPECT_NEAR(box->transform->localPosition.y, 1, 1e-3);
  EXPECT_FLOAT_EQ(box->transform->localPosition.z, 3);  // depth stays as authored
  EXPECT_NEAR(box->transform->localRotation, 45, 1e-2);
  EXPECT_NEAR(box->transform->localScale.x, 1.5f, 1e-3);
  EXPECT_NEAR(sprite->color.r, 0.5f, 1e-3);
  EXPECT_TRUE(flag->activeSelf());
  EXPECT_FALSE(animator->IsDone());
  // 2.5 s in all, half a second past the end of walk, which doesn't loop.
  Run(15);  // past the end: the last pose holds
  EXPECT_TRUE(animator->IsDone());
  EXPECT_FALSE(animator->IsPlaying());
  EXPECT_NEAR(box->transform->localPosition.x, 4, 1e-3);
  EXPECT_NEAR(box->transform->localRotation, 90, 1e-2);
  EXPECT_NEAR(sprite->color.g, 0, 1e-3);
}

TEST_F(ClipAnimatorTest, HiddenUntilItsShowKey) {
  owner->SetActive(true);
  Run(1);
  EXPECT_FALSE(flag->activeSelf());
  // One frame short of the key at 1 s; the single frame after it reaches the key.
  Run(8);  // 0.9 s
  EXPECT_FALSE(flag->activeSelf());
  Run(1);
  EXPECT_TRUE(flag->activeSelf());
}

TEST_F(ClipAnimatorTest, AnEventFiresOnceAtItsTimeWithItsValues) {
  owner->SetActive(true);
  // 0.4 s, just before the Bell at 0.5. The 30 frames after that run well past walk's end at 2 s,
  // so a second Bell would show in the count.
  Run(4);
  EXPECT_TRUE(listener->heard.empty());
  Run(30);
  ASSERT_EQ(listener->heard.size(), 1u);
  const ClipEvent& e = listener->heard[0];
  EXPECT_EQ(e.name, "Bell");
  EXPECT_EQ(e.intValue, 7);
  EXPECT_FLOAT_EQ(e.floatValue, 0.25f);
  EXPECT_EQ(e.stringValue, "ding");
  EXPECT_EQ(e.objectValue, "audio/bell.json");
}

TEST_F(ClipAnimatorTest, ALoopingClipFiresItsEventEveryLoopAndWrapsItsPose) {
  animator->startClip = "spin";
  owner->SetActive(true);
  Run(35);  // 3.5 s: ticks at 0.5, 1.5, 2.5, 3.5
  EXPECT_EQ(listener->Names(), (std::vector<std::string>{"Tick", "Tick", "Tick", "Tick"}));
  // Three and a half turns leave the pose half way round, at 180 of 360 degrees.
  EXPECT_NEAR(owner->transform->localRotation, 180, 0.5f);
  EXPECT_TRUE(animator->IsPlaying());
  // One long step through several loops still ticks once per loop.
  animator->Advance(2.0f);
  // The step goes from 3.5 s to 5.5 s and passes 4.5 and 5.5, which adds two ticks to the four.
  EXPECT_EQ(listener->heard.size(), 6u);
}

TEST_F(ClipAnimatorTest, CurvesShapeTheWayBetweenKeys) {
  // The eased value is 3t² - 2t³, which for t = 0.25 is 0.1875 - 0.03125 = 0.15625.
  struct Case { const char* clip; float at; float y; };
  // ease is smoothstep: 0.25 of the way in time is 0.15625 of the way in value; stepped holds.
  for (const Case& c : {Case{"hop", 0.25f, 0.15625f}, Case{"hop", 0.5f, 0.5f}, Case{"snap", 0.9f, 0.0f}, Case{"snap", 1.0f, 1.0f}}) {
    owner->SetActive(true);
    // Play starts a clip from its beginning, so the single Advance lands on the case's own time
    // whatever the case before it left behind.
    ASSERT_TRUE(animator->Play(c.clip));
    animator->Advance(c.at);
    EXPECT_NEAR(box->transform->localPosition.y, c.y, 1e-4) << c.clip << " at " << c.at;
  }
}

TEST_F(ClipAnimatorTest, AClipStartedByAnEventEndsTheEventsOfTheOneBefore) {
  listener->switchTo = "snap";
  // Otherwise walk, the first clip, would start by itself when the scene wakes.
  animator->isPlayOnStart = false;
  owner->SetActive(true);
  ASSERT_TRUE(animator->Play("hop"));
  // 1 s passes Switch at 0.5 and also the 0.6 at which Late would have fired.
  Run(10);
  // "Start" fires as the clip begins; "Late" belonged to hop and never comes.
  EXPECT_EQ(listener->Names(), (std::vector<std::string>{"Start", "Switch"}));
  EXPECT_EQ(animator->CurrentClip(), "snap");
}

TEST_F(ClipAnimatorTest, ClipsAreNumberedInTheOrderWrittenAndAnUnknownOneLeavesThePlayingClip) {
  owner->SetActive(true);
  Run(1);
  EXPECT_EQ(animator->ClipCount(), 4);
  EXPECT_EQ(animator->ClipName(1), "spin");
  EXPECT_EQ(animator->ClipName(2), "hop");
  // Numbers start at 0, so 4 is one past the last clip and gives an empty name instead of an
  // error.
  EXPECT_EQ(animator->ClipName(4), "");
  EXPECT_FALSE(animator->Play("dance"));
  // Play takes a number as well as a name; 9 is past the last index, 3, and is refused in the same
  // way.
  EXPECT_FALSE(animator->Play(9));
  EXPECT_EQ(animator->CurrentClip(), "walk");
  EXPECT_TRUE(animator->IsPlaying());
}

TEST(ClipSetTest, ABadFileIsRefusedNamingTheFileAndTheField) {
  struct Case { const char* json; const char* field; };
  // Each text is paired with the place its error must name, in some cases followed by the start of
  // the message. Where the path stands alone, the wording is left open.
  const Case cases[] = {
      {R"({"clips": []})", "/clips: holds no clip"},
      {R"({"clip": []})", "/clip: unknown key"},
      {R"({"clips": [{"tracks": []}]})", "/clips/0/name: missing text"},
      {R"({"clips": [{"name": "a"}, {"name": "a"}]})", "/clips/1/name"},
      {R"({"clips": [{"name": "a", "tracks": [{"position": []}]}]})", "/clips/0/tracks/0/target: missing text"},
      {R"({"clips": [{"name": "a", "tracks": [{"target": "B", "wobble": []}]}]})", "/clips/0/tracks/0/wobble: unknown key"},
      {R"({"clips": [{"name": "a", "tracks": [{"target": "B", "position": [{"time": 1, "value": [0, 0]}, {"time": 0.5, "value": [1, 1]}]}]}]})",
       "/clips/0/tracks/0/position/1/time: comes before"},
      {R"({"clips": [{"name": "a", "tracks": [{"target": "B", "position": [{"time": 0, "value": [0]}]}]}]})",
       "/clips/0/tracks/0/position/0/value: expected [x, y]"},
      {R"({"clips": [{"name": "a", "tracks": [{"target": "B", "color": [{"time": 0, "value": "red"}]}]}]})",
       "/clips/0/tracks/0/color/0/value"},
      {R"({"clips": [{"name": "a", "tracks": [{"target": "B", "active": [{"time": 0, "value": 1}]}]}]})",
       "/clips/0/tracks/0/active/0/value: expected true or false"},
      {R"({"clips": [{"name": "a", "tracks": [{"target": "B", "rotation": [{"time": -1, "value": 0}]}]}]})",
       "/clips/0/tracks/0/rotation/0/time: must not be negative"},
      {R"({"clips": [{"name": "a", "tracks": [{"target": "B", "rotation": [{"time": 0, "value": 0, "curve": "bouncy"}]}]}]})",
       "/clips/0/tracks/0/rotation/0/curve"},
      {R"({"clips": [{"name": "a", "events": [{"time": 1}]}]})", "/clips/0/events/0/name: missing text"},
      {R"({"clips": [{"name": "a", "events": [{"time": 1, "name": "X", "int": 1.5}]}]})", "/clips/0/events/0/int: expected a whole number"},
      {R"({"clips": [{"name": "a", "duration": 1, "events": [{"time": 2, "name": "X"}]}]})", "/clips/0/duration: is shorter"},
      {R"({"clips": [{"name": "a", "loop": true}]})", "/clips/0/duration: a looping clip"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> errors;
    EXPECT_EQ(ClipSet::Parse(Json::parse(c.json), "clips/bad.json", errors), nullptr) << c.json;
    // errors[0] is read below, so an empty list has to end the test here.
    ASSERT_FALSE(errors.empty()) << c.json;
    // Only the first error is looked at, and as a substring, so the message may say more after the
    // expected part.
    EXPECT_NE(errors[0].find(std::string("clips/bad.json: ") + c.field), std::string::npos) << errors[0];
  }
}

}  // namespace
