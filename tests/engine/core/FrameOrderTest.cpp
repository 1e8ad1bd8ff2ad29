#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

using namespace qm;

namespace {
std::vector<std::string> journal;

void Note(const std::string& what) { journal.push_back(std::to_string(Time::frameCount) + ":" + what); }

class PhysicsProbe : public EngineSystem {
 public:
  void OnInput() override { Note("input"); }
  void OnPhysicsStep(float) override { Note("physics"); }
  void OnRender() override { Note("render"); }
};

class Recorder : public Component {
 public:
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override {
    Note("Start");
    StartCoroutine(DoWaits());
  }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void Ping() { Note("invoke"); }

  Routine DoWaits() {
    Note("routine start");
    co_await NextFrame();
    Note("after NextFrame");
    co_await WaitForFixedUpdate();
    Note("after WaitForFixedUpdate");
    co_await WaitForEndOfFrame();
    Note("after WaitForEndOfFrame");
  }
};
}  // namespace

// One frame of 1/60 s holds a fixed step (0.02 s) only when the accumulator reaches it, so the
// trace shows frames with and without physics. Frame 1 (t = 0.0167) has none; frame 2
// (t = 0.0333) has one.
TEST(FrameOrder, HooksAndRoutinesRunInTheDocumentedOrder) {
  journal.clear();
  Engine engine;
  engine.GetSystem<PhysicsProbe>();
  GameObject* go = GameObject::Create("Probe");
  Recorder* r = go->AddComponent<Recorder>();
  r->Invoke(&Recorder::Ping, 0.02f);
  engine.RunFrames(3);

  std::vector<std::string> expected = {
      "0:Awake", "0:OnEnable",
      // frame 1: no fixed step yet
      "1:input", "1:Start", "1:routine start", "1:Update", "1:LateUpdate", "1:render",
      // frame 2: one fixed step, then the routine's NextFrame, then the invoke due at 0.02
      "2:input", "2:FixedUpdate", "2:physics", "2:Update", "2:after NextFrame", "2:invoke", "2:LateUpdate",
      "2:render",
      // frame 3: t = 0.05, fixed step 2 (0.04) resumes the fixed wait; end of frame after render
      "3:input", "3:FixedUpdate", "3:physics", "3:after WaitForFixedUpdate", "3:Update", "3:LateUpdate",
      "3:render", "3:after WaitForEndOfFrame"};
  EXPECT_EQ(journal, expected);

  journal.clear();
  Destroy(go);
  EXPECT_TRUE(journal.empty()) << "destroy waits for the end of the frame";
  engine.RunFrames(1);
  EXPECT_EQ(journal.back(), "4:OnDestroy");
  EXPECT_EQ(journal[journal.size() - 2], "4:OnDisable");
}

TEST(FrameOrder, TimeScaleZeroFreezesFixedStepsAndGameTime) {
  journal.clear();
  Engine engine;
  engine.GetSystem<PhysicsProbe>();
  GameObject* go = GameObject::Create("Probe");
  go->AddComponent<Recorder>();
  engine.RunFrames(2);
  Time::timeScale = 0;
  float t = Time::time;
  journal.clear();
  engine.RunFrames(30);
  EXPECT_EQ(Time::time, t);
  for (const auto& line : journal) {
    EXPECT_EQ(line.find("physics"), std::string::npos) << line;
    EXPECT_EQ(line.find("FixedUpdate"), std::string::npos) << line;
  }
  EXPECT_NE(std::find(journal.begin(), journal.end(), "32:Update"), journal.end());
  EXPECT_GT(Time::unscaledTime, 0.5f);
}

namespace {
class LateSystem : public EngineSystem {
 public:
  int order() const override { return -5; }
  void OnRender() override { Note("late render"); }
};
// Makes another system from inside its own callback, as the first collider of a scene does.
class SpawningSystem : public EngineSystem {
 public:
  void OnInput() override { Engine::Current()->GetSystem<LateSystem>(); }
  void OnRender() override { Note("spawner render"); }
};
}  // namespace

TEST(FrameOrder, ASystemMadeDuringASystemCallbackJoinsSafely) {
  journal.clear();
  Engine engine;
  engine.GetSystem<SpawningSystem>();
  engine.RunFrames(2);  // the sanitizer build catches a loop over a reallocated list
  std::vector<std::string> renders;
  for (auto& line : journal)
    if (line.find("render") != std::string::npos) renders.push_back(line);
  EXPECT_EQ(renders, (std::vector<std::string>{"1:late render", "1:spawner render", "2:late render", "2:spawner render"}))
      << "from the next pass on, systems run in their order";
}
