/*
 * Checks coroutines and delayed calls on components against game time, real time, deactivation and
 * destruction. Waiter's routines write to its log as they pass each wait, and its plain methods
 * count the delayed calls. The tests start them, run the engine for some frames or seconds and
 * compare the log or the count. Starting a routine runs it at once up to its first wait; later
 * steps need frames. Deactivating an object ends its routines but leaves its delayed calls
 * pending.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

using namespace qm;

namespace {
class Waiter : public Component {
 public:
  // Lives in the component, so it must not be read once the owner has been destroyed.
  std::vector<std::string> log;
  bool flag = false;
  int calls = 0;

  Routine DoGame(float s) {
    co_await WaitForSeconds(s);
    log.push_back("game");
  }
  Routine DoReal(float s) {
    co_await WaitForSecondsRealtime(s);
    log.push_back("real");
  }
  Routine DoChild() {
    log.push_back("child start");
    co_await WaitForSeconds(0.1f);
    log.push_back("child end");
  }
  Routine DoParent() {
    log.push_back("parent start");
    co_await DoChild();
    log.push_back("parent end");
  }
  Routine DoUntil() {
    co_await WaitUntil([this] { return flag; });
    log.push_back("until");
  }
  Routine DoForever() {
    for (;;) {
      co_await NextFrame();
      log.push_back("tick");
    }
  }
  Routine DoStopSelf() {
    log.push_back("before");
    // Stopping does not cut off the body that is running: it carries on to the next co_await and
    // is not resumed from there.
    StopAllCoroutines();
    co_await NextFrame();
    log.push_back("never");
  }
  void Count() { ++calls; }
  // Does the same as Count but is a different member, so a call that was wrongly left uncancelled
  // shows up in the shared count.
  void Other() { ++calls; }
};

GameObject* MakeWaiter(Waiter** out) {
  GameObject* go = GameObject::Create("Waiter");
  *out = go->AddComponent<Waiter>();
  return go;
}
}  // namespace

TEST(Routine, GameTimeWaitsFreezeAtTimeScaleZeroWhileRealTimeWaitsRun) {
  Engine engine;
  Waiter* w;
  MakeWaiter(&w);
  Time::timeScale = 0;
  w->StartCoroutine(w->DoGame(0.5f));
  w->StartCoroutine(w->DoReal(0.5f));
  // One second passes in real time and none in game time, so only the realtime wait comes due.
  engine.RunSeconds(1.0f);
  EXPECT_EQ(w->log, std::vector<std::string>{"real"});
  Time::timeScale = 1;
  // The game wait was frozen, not dropped: 0.6 s of game time now carries it past its 0.5 s.
  engine.RunSeconds(0.6f);
  EXPECT_EQ(w->log, (std::vector<std::string>{"real", "game"}));
}

TEST(Routine, WaitForSecondsResumesOnTheFirstFrameAtOrPastItsTime) {
  Engine engine;
  Waiter* w;
  MakeWaiter(&w);
  w->StartCoroutine(w->DoGame(0.25f));
  engine.RunUntil([&] { return !w->log.empty(); }, 100);
  EXPECT_GE(Time::time, 0.25f);
  // At most one 1/60 s frame late, with a little room for rounding in the summed time.
  EXPECT_LT(Time::time, 0.25f + 1.0f / 60.0f + 1e-4f);
}

TEST(Routine, AwaitingAnotherRoutineRunsItToItsEndFirst) {
  Engine engine;
  Waiter* w;
  MakeWaiter(&w);
  w->StartCoroutine(w->DoParent());
  // No frame has run yet: the start went through the parent into the child, up to the child's
  // wait.
  EXPECT_EQ(w->log, (std::vector<std::string>{"parent start", "child start"}));
  engine.RunSeconds(0.2f);
  EXPECT_EQ(w->log, (std::vector<std::string>{"parent start", "child start", "child end", "parent end"}));
}

TEST(Routine, DeactivationStopsRoutinesAndReactivationDoesNotRestartThem) {
  Engine engine;
  Waiter* w;
  GameObject* go = MakeWaiter(&w);
  w->StartCoroutine(w->DoForever());
  engine.RunFrames(3);
  size_t ticks = w->log.size();
  // The loop waits before it logs, so the start itself gives no tick.
  EXPECT_GE(ticks, 2u);
  go->SetActive(false);
  // Off and on again with no frame between: the routine must be ended by the deactivation itself,
  // not by a later check.
  go->SetActive(true);
  engine.RunFrames(5);
  EXPECT_EQ(w->log.size(), ticks);
}

TEST(Routine, DeactivatingAParentStopsTheChildsRoutines) {
  Engine engine;
  GameObject* parent = GameObject::Create("Parent");
  GameObject* child = GameObject::Create("Child", parent);
  Waiter* w = child->AddComponent<Waiter>();
  w->StartCoroutine(w->DoForever());
  parent->SetActive(false);
  // The child's own flag never changed; losing its active state through the parent is enough to
  // end its routine.
  parent->SetActive(true);
  engine.RunFrames(3);
  EXPECT_TRUE(w->log.empty());
}

TEST(Routine, StartingOnAnInactiveObjectIsRefused) {
  Engine engine;
  Waiter* w;
  GameObject* go = MakeWaiter(&w);
  go->SetActive(false);
  Coroutine c = w->StartCoroutine(w->DoForever());
  // The handle is empty, and activating the object later does not start the refused routine.
  EXPECT_FALSE(c);
  go->SetActive(true);
  engine.RunFrames(3);
  EXPECT_TRUE(w->log.empty());
}

TEST(Routine, StopCoroutineStopsOnlyThatOne) {
  Engine engine;
  Waiter* w;
  MakeWaiter(&w);
  Coroutine a = w->StartCoroutine(w->DoGame(0.1f));
  w->StartCoroutine(w->DoReal(0.1f));
  // The two waits are equally long, so only the stop can explain the missing "game".
  w->StopCoroutine(a);
  engine.RunSeconds(0.3f);
  EXPECT_EQ(w->log, std::vector<std::string>{"real"});
}

TEST(Routine, ARoutineStoppingItselfEndsAtItsNextWait) {
  Engine engine;
  Waiter* w;
  MakeWaiter(&w);
  w->StartCoroutine(w->DoStopSelf());
  engine.RunFrames(3);
  EXPECT_EQ(w->log, std::vector<std::string>{"before"});
}

TEST(Routine, WaitUntilChecksEachFrame) {
  Engine engine;
  Waiter* w;
  MakeWaiter(&w);
  w->StartCoroutine(w->DoUntil());
  engine.RunFrames(5);
  EXPECT_TRUE(w->log.empty());
  w->flag = true;
  // One frame is enough, since the condition is tested again in each.
  engine.RunFrames(1);
  EXPECT_EQ(w->log, std::vector<std::string>{"until"});
}

TEST(Routine, DestroyingTheOwnerFreesItsRoutines) {
  Engine engine;
  Waiter* w;
  GameObject* go = MakeWaiter(&w);
  w->StartCoroutine(w->DoForever());
  // This one is suspended inside a nested routine, so parent and child frames both have to be
  // freed.
  w->StartCoroutine(w->DoParent());
  Destroy(go);
  engine.RunFrames(3);  // the sanitizer build catches a resumed or leaked frame
  EXPECT_EQ(GameObject::Find("Waiter"), nullptr);
}

TEST(Invoke, RunsInGameTimeAndCancelsByMember) {
  Engine engine;
  Waiter* w;
  MakeWaiter(&w);
  w->Invoke(&Waiter::Count, 0.5f);
  w->Invoke(&Waiter::Other, 0.5f);
  EXPECT_TRUE(w->IsInvoking(&Waiter::Count));
  // Cancels by member pointer: Count, due at the same moment, stays pending.
  w->CancelInvoke(&Waiter::Other);
  EXPECT_FALSE(w->IsInvoking(&Waiter::Other));
  EXPECT_TRUE(w->IsInvoking());
  engine.RunSeconds(0.4f);
  EXPECT_EQ(w->calls, 0);
  engine.RunSeconds(0.2f);
  // 0.6 s in all, past the 0.5 s delay. A count of 2 would mean that Other had run too.
  EXPECT_EQ(w->calls, 1);
  EXPECT_FALSE(w->IsInvoking());
}

TEST(Invoke, KeptWhileInactiveAndDroppedOnDestroy) {
  Engine engine;
  Waiter* w;
  GameObject* go = MakeWaiter(&w);
  w->Invoke(&Waiter::Count, 0.1f);
  go->SetActive(false);
  engine.RunSeconds(0.2f);
  EXPECT_EQ(w->calls, 1) << "a delayed call runs on an inactive object";

  Waiter* w2;
  GameObject* go2 = MakeWaiter(&w2);
  w2->Invoke(&Waiter::Count, 0.1f);
  // Destroyed at the end of the next frame, well before the call is due at 0.1 s.
  Destroy(go2);
  engine.RunSeconds(0.3f);  // the sanitizer build catches a call on the freed component
  SUCCEED();
}

TEST(Invoke, RepeatingCallsAtTheInterval) {
  Engine engine;
  Waiter* w;
  MakeWaiter(&w);
  w->InvokeRepeating(&Waiter::Count, 0.1f, 0.2f);
  engine.RunSeconds(0.55f);  // 0.1, 0.3, 0.5
  EXPECT_EQ(w->calls, 3);
  w->CancelInvoke();
  // Without the cancel, the calls due at 0.7 and 0.9 s would fall into this stretch.
  engine.RunSeconds(0.5f);
  EXPECT_EQ(w->calls, 3);
}
