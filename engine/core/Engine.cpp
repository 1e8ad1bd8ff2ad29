/*
 * Drives the game one frame at a time and owns what that needs: three scenes, the systems, and
 * lists of started components, routines, delayed calls and pending destroys. Game code runs inside
 * these passes and may change the lists being walked, so removal mostly means nulling a slot or
 * setting a dead flag, with the real erase left for a later point in the frame. Components enter
 * through ActivateComponent, get Start from FlushStarts, and leave through TearDownComponent and
 * Forget. Three clocks kept in double feed the float fields of Time and decide when fixed steps,
 * waits, delayed calls and delayed destroys fall due.
 */
#include "engine/core/Engine.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace qm {

namespace {
Engine* current = nullptr;
double gameTime = 0;   // Time::time in double, so long sessions keep their precision
// Game time of the last fixed step taken. What gameTime holds beyond it is the part of a step
// carried over to later frames.
double fixedTimeD = 0;
// Sum of the raw frame lengths, neither capped nor scaled, so realtime waits go on while timeScale
// is 0.
double realTime = 0;
}  // namespace

namespace detail {
int64_t CurrentFrameMark() { return Time::frameCount; }
// Returns 0 with no engine alive, so a mark can be taken then without a null access.
int64_t CurrentFixedMark() { return current ? current->fixedMark() : 0; }
int64_t CurrentEndOfFrameMark() { return current ? current->endOfFrameMark() : 0; }
// Inside a fixed step the clock is the step's own time, which may lie behind gameTime when one
// frame holds several steps.
double CurrentGameTime() { return Time::inFixedTimeStep ? fixedTimeD : gameTime; }
double CurrentRealTime() { return realTime; }
}  // namespace detail

// One started routine, with the handle of its outermost coroutine; nested children are reached
// through the wait of each promise. The entry owns the coroutine frame, so destroying the handle,
// clearing it and setting dead go together.
struct Engine::RoutineEntry {
  uint64_t id = 0;
  Component* owner = nullptr;
  Routine::Handle handle;
  int running = 0;      // > 0 while some part of its chain is executing
  bool stopped = false; // stop requested while running; the frame is freed once it yields
  bool dead = false;    // finished or stopped and freed; removed at the next compaction
};

// One delayed or repeating call. `due` is in scaled game time, an interval of 0 or less means a
// single call, and `sequence` orders calls that fall due at the same moment.
struct Engine::InvokeEntry {
  Component* owner = nullptr;
  InvokeKey key;
  std::function<void()> fn;
  double due = 0;
  float interval = -1;
  uint64_t sequence = 0;
  bool dead = false;
};

// Holds a token instead of a pointer, because the object may be gone by the time the delay ends.
struct Engine::DelayedDestroy {
  std::shared_ptr<detail::LifeToken> token;
  double due = 0;
};

Engine::Engine() : active(std::make_unique<Scene>("Main")), persistent(std::make_unique<Scene>("DontDestroyOnLoad")),
      hidden(std::make_unique<Scene>("Templates")) {
  // Engines nest like a stack: each remembers the one it replaced and the destructor puts that one
  // back, so they must be destroyed in reverse order of creation.
  previous = current;
  current = this;
  Time::Reset();
  gameTime = fixedTimeD = realTime = 0;
}

// Scenes go first, while the systems still exist and `current` still points here, because
// OnDisable and OnDestroy run during the unload and may use both. Systems are then released from
// last to first, and `current` changes only at the very end.
Engine::~Engine() {
  UnloadScene(*active);
  UnloadScene(*persistent);
  UnloadScene(*hidden);
  for (auto& r : routines)
    if (r && !r->dead && r->handle) r->handle.destroy();
  routines.clear();
  invokes.clear();
  active.reset();
  persistent.reset();
  hidden.reset();
  systemsByType.clear();
  while (!systems.empty()) systems.pop_back();
  current = previous;
}

Engine* Engine::Current() { return current; }

// The map keeps plain pointers while the vector owns the systems. Sorting or growing the vector
// moves only the unique_ptrs, so those pointers stay valid.
void Engine::AddSystem(std::unique_ptr<EngineSystem> s, std::type_index type) {
  systemsByType[type] = s.get();
  systems.push_back(std::move(s));
  // A system made during a system callback (the first collider of a scene, say) joins the
  // running pass at the end; the order is restored before the next pass.
  if (systemPasses == 0) SortSystems();
  else systemsNeedSorting = true;
}

// A stable sort keeps systems with equal order in the sequence they already had.
void Engine::SortSystems() {
  std::stable_sort(systems.begin(), systems.end(), [](auto& a, auto& b) { return a->order() < b->order(); });
  systemsNeedSorting = false;
}

// The size is read again on each turn so that systems added by a callback are reached too. Sorting
// waits until no pass is running, since reordering under the index could skip one system and call
// another twice.
template <class F> void Engine::ForEachSystem(F&& f) {
  if (systemsNeedSorting && systemPasses == 0) SortSystems();
  ++systemPasses;
  for (size_t i = 0; i < systems.size(); ++i) f(*systems[i]);
  --systemPasses;
}

// ---- frame -------------------------------------------------------------------------------

void Engine::Frame(float realDelta) {
  CompactBehaviours();
  ++Time::frameCount;
  Time::unscaledDeltaTime = realDelta;
  realTime += realDelta;
  Time::unscaledTime = static_cast<float>(realTime);
  // The cap applies before the scale. With a maximum of 0.1 and a timeScale of 2, a frame of 0.5 s
  // moves game time by 0.2 but realTime by 0.5.
  float dt = std::min(realDelta, Time::maximumDeltaTime) * Time::timeScale;
  Time::deltaTime = dt;
  gameTime += dt;
  Time::time = static_cast<float>(gameTime);

  ForEachSystem([](EngineSystem& s) { s.OnInput(); });

  const double step = Time::fixedDeltaTime;
  // Takes as many whole steps as game time has room for. From 0 with a step of 0.02 and a frame of
  // 0.05, steps land on 0.02 and 0.04, and the remaining 0.01 counts towards the next frame. The
  // 1e-9 keeps rounding from delaying a step that is exactly due. The step must be above zero, or
  // the loop would not advance.
  while (fixedTimeD + step <= gameTime + 1e-9) {
    fixedTimeD += step;
    // Counted before the callbacks, so a fixed wait begun in this step's FixedUpdate carries the
    // current number and is not ready until the next step.
    ++fixedSteps;
    Time::fixedTime = static_cast<float>(fixedTimeD);
    // For the length of the step, Time shows fixed values, so code reading deltaTime or time in
    // FixedUpdate gets the step and not the frame. The frame's values are put back below, before
    // Update needs them.
    Time::inFixedTimeStep = true;
    Time::deltaTime = Time::fixedDeltaTime;
    Time::time = Time::fixedTime;
    FlushStarts();
    ForEachBehaviour([](Component* c) { c->FixedUpdate(); });
    ForEachSystem([](EngineSystem& s) { s.OnPhysicsStep(Time::fixedDeltaTime); });
    ResumeRoutines(Phase::Fixed);
    Time::inFixedTimeStep = false;
    Time::deltaTime = dt;
    Time::time = static_cast<float>(gameTime);
  }

  FlushStarts();
  ForEachBehaviour([](Component* c) { c->Update(); });
  ResumeRoutines(Phase::Update);
  RunInvokes();
  ForEachBehaviour([](Component* c) { c->LateUpdate(); });
  ForEachSystem([](EngineSystem& s) { s.OnRender(); });
  // Raised before the resume, so a wait begun earlier in this frame ends now, while one begun
  // during this phase carries the new count and lasts until the next frame.
  ++endPhases;
  ResumeRoutines(Phase::EndOfFrame);
  RunDestroys();

  if (hasPendingScene) {
    // Cleared before `build` runs, so a LoadScene call made inside it is kept for the end of the
    // next frame.
    hasPendingScene = false;
    ForEachSystem([](EngineSystem& s) { s.OnSceneUnloading(); });
    UnloadScene(*active);
    active = std::make_unique<Scene>(pendingSceneName);
    // Moved to a local first, because `build` may assign pendingSceneBuild again while it is
    // running.
    auto build = std::move(pendingSceneBuild);
    pendingSceneBuild = nullptr;
    if (build) build();
  }
}

void Engine::RunFrames(int frames, float realDelta) {
  // Quit is looked at between frames only; a frame in which it is requested still runs to its end.
  for (int i = 0; i < frames && !quitRequested; ++i) Frame(realDelta);
}

bool Engine::RunUntil(const std::function<bool()>& done, int maxFrames, float realDelta) {
  for (int i = 0; i < maxFrames; ++i) {
    // Asked before the first frame as well, so a condition that already holds costs no frame. The
    // call after the loop checks the result of the last frame.
    if (done()) return true;
    Frame(realDelta);
  }
  return done();
}

void Engine::RunSeconds(float seconds, float realDelta) {
  // Rounds to the nearest whole frame: 0.1 s at 0.03 per frame is 3.33, which gives 3 frames.
  int frames = static_cast<int>(seconds / realDelta + 0.5f);
  RunFrames(frames, realDelta);
}

// ---- scenes ------------------------------------------------------------------------------

void Engine::DontDestroyOnLoad(GameObject* root) {
  if (!root) return;
  if (root->parent()) {
    Log::Warn("DontDestroyOnLoad works on root objects only: '" + root->name + "'");
    return;
  }
  // Moving a root already there would only send it to the end of the root list.
  if (root->owningScene == persistent.get()) return;
  root->MoveTo(nullptr, persistent.get(), true);
}

void Engine::LoadScene(const std::string& name, std::function<void()> build) {
  // Only one request is held; a later call before the switch replaces the earlier one.
  pendingSceneName = name;
  pendingSceneBuild = std::move(build);
  hasPendingScene = true;
}

// DestroyObjectTree detaches the root it is given, so the list shrinks on each turn. Testing for
// empty, not counting, also covers roots created by OnDestroy callbacks.
void Engine::UnloadScene(Scene& scene) {
  while (!scene.roots.empty()) DestroyObjectTree(scene.roots.back().get());
}

// ---- application events ------------------------------------------------------------------

void Engine::SendApplicationPause(bool paused) {
  ForEachBehaviour([paused](Component* c) { c->OnApplicationPause(paused); });
}
void Engine::SendApplicationFocus(bool focused) {
  ForEachBehaviour([focused](Component* c) { c->OnApplicationFocus(focused); });
}
void Engine::SendApplicationQuit() {
  ForEachBehaviour([](Component* c) { c->OnApplicationQuit(); });
}

// ---- component lifecycle -----------------------------------------------------------------

void Engine::ActivateComponent(Component* c) {
  // A Transform is its own `transform`, which is how the engine recognises one; it gets no
  // lifecycle callbacks.
  if (c == c->transform) return;
  // Awake comes once, even for a disabled component. The flag is set first so that a nested
  // activation from inside Awake does not call it again.
  if (!c->awoken) {
    c->awoken = true;
    c->Awake();
  }
  // Tested after Awake, which may itself have disabled, deactivated or destroyed the component.
  if (!c->isEnabled || c->enabledCalled || !c->gameObject->activeInHierarchy() || c->IsDestroyPending()) return;
  c->enabledCalled = true;
  // The slot lets DeactivateComponent remove the entry without a search.
  c->behaviourSlot = static_cast<int>(behaviours.size());
  behaviours.push_back(c);
  c->OnEnable();
  if (!c->started) pendingStart.push_back(c);
}

void Engine::DeactivateComponent(Component* c) {
  if (!c->enabledCalled) return;
  c->enabledCalled = false;
  if (c->behaviourSlot >= 0) {
    // Leaves a hole instead of erasing, because a pass may be walking the list and erasing would
    // shift the entries after this one.
    behaviours[static_cast<size_t>(c->behaviourSlot)] = nullptr;
    behavioursHaveHoles = true;
    c->behaviourSlot = -1;
  }
  c->OnDisable();
}

void Engine::FlushStarts() {
  // Start may enable further components; they join this same pass.
  for (size_t i = 0; i < pendingStart.size(); ++i) {
    Component* c = pendingStart[i];
    // Skips entries nulled by Forget, duplicates from a component switched off and on again before
    // this pass, and components now disabled. The last are queued again when they are next
    // enabled.
    if (!c || c->started || !c->enabledCalled) continue;
    c->started = true;
    c->Start();
  }
  pendingStart.clear();
}

template <class F> void Engine::ForEachBehaviour(F&& f) {
  CompactBehaviours();
  size_t n = behaviours.size();  // components enabled during the pass wait for the next one
  for (size_t i = 0; i < n; ++i) {
    Component* c = behaviours[i];
    // Enabled components that still wait for Start are passed over. One added during Update is
    // listed by the time LateUpdate runs, yet gets its first call only after the next FlushStarts.
    if (c && c->enabledCalled && c->started) f(c);
  }
}

// Closes the holes in place and keeps the order: [A, null, B] becomes [A, B], and B's slot goes
// from 2 to 1.
void Engine::CompactBehaviours() {
  if (!behavioursHaveHoles) return;
  size_t w = 0;
  for (size_t r = 0; r < behaviours.size(); ++r) {
    Component* c = behaviours[r];
    if (!c) continue;
    c->behaviourSlot = static_cast<int>(w);
    behaviours[w++] = c;
  }
  behaviours.resize(w);
  behavioursHaveHoles = false;
}

// ---- destruction -------------------------------------------------------------------------

void Engine::ScheduleDestroy(Object* obj, float delay) {
  if (!obj || obj->destroyPending) return;
  if (auto* t = dynamic_cast<Transform*>(obj)) {
    Log::Error("a Transform cannot be destroyed on its own ('" + t->gameObject->name + "')");
    return;
  }
  if (delay > 0) {
    // destroyPending stays false during the delay, so the object works normally and an immediate
    // destroy is still accepted.
    delayedDestroys.push_back({obj->Token(), gameTime + delay});
    return;
  }
  // The flag keeps a second request from queueing the object again.
  obj->destroyPending = true;
  destroyQueue.push_back(obj);
}

void Engine::RunDestroys() {
  for (size_t i = 0; i < delayedDestroys.size();) {
    auto& d = delayedDestroys[i];
    if (d.due <= gameTime) {
      // Expired entries join the ordinary queue and are destroyed in the loop below, in this same
      // frame.
      if (Object* o = d.token->object) ScheduleDestroy(o, 0);
      delayedDestroys.erase(delayedDestroys.begin() + static_cast<long>(i));
    } else {
      ++i;
    }
  }
  // OnDestroy may destroy more; those go in this same pass. Tokens guard against objects that
  // went with an ancestor earlier in the queue.
  std::vector<std::shared_ptr<detail::LifeToken>> queue;
  while (!destroyQueue.empty()) {
    queue.clear();
    for (Object* o : destroyQueue) queue.push_back(o->Token());
    destroyQueue.clear();
    for (auto& t : queue)
      if (t->object) DestroyNow(t->object);
  }
}

void Engine::DestroyNow(Object* obj) {
  obj->destroyPending = true;
  if (auto* go = dynamic_cast<GameObject*>(obj)) {
    DestroyObjectTree(go);
    return;
  }
  auto* c = static_cast<Component*>(obj);
  if (c == c->transform) return;
  TearDownComponent(c);
  // Looked up only after the teardown, since OnDisable and OnDestroy may have added components and
  // moved the list's storage. Erasing the entry frees the component.
  auto& list = c->gameObject->components;
  auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
  if (it != list.end()) list.erase(it);
}

// OnDisable comes before OnDestroy, and OnDestroy is left out for a component that never had
// Awake. Forget is last so that it also drops delayed calls the two callbacks have just added.
void Engine::TearDownComponent(Component* c) {
  c->destroyPending = true;
  StopRoutines(c);
  DeactivateComponent(c);
  if (c->awoken && c != c->transform) c->OnDestroy();
  Forget(c);
}

void Engine::DestroyObjectTree(GameObject* go) {
  go->destroyPending = true;
  // Switching the whole tree off first lets its active components get OnDisable before the first
  // OnDestroy. Nothing is freed until the tree is detached at the end, so an OnDestroy can still
  // reach its siblings and children.
  if (go->isActiveInHierarchy) go->PropagateActive(false);
  std::function<void(GameObject*)> tearDown = [&](GameObject* g) {
    g->destroyPending = true;
    for (size_t i = 0; i < g->components.size(); ++i) TearDownComponent(g->components[i].get());
    for (size_t i = 0; i < g->children.size(); ++i) tearDown(g->children[i].get());
  };
  tearDown(go);
  std::unique_ptr<GameObject> self = go->Detach();
  self.reset();
}

// Drops the component from the update list, the start queue, the routines and the delayed calls
// without calling back into it. Delayed calls are only marked dead, since RunInvokes may hold
// pointers to them.
void Engine::Forget(Component* c) {
  if (c->behaviourSlot >= 0) {
    behaviours[static_cast<size_t>(c->behaviourSlot)] = nullptr;
    behavioursHaveHoles = true;
    c->behaviourSlot = -1;
  }
  c->enabledCalled = false;
  for (auto& p : pendingStart)
    if (p == c) p = nullptr;
  StopRoutines(c);
  if (c->isInvokeOwner)
    for (auto& inv : invokes)
      if (inv && inv->owner == c) inv->dead = true;
}

// ---- routines ----------------------------------------------------------------------------

Coroutine Engine::StartRoutine(Component* owner, Routine routine) {
  if (!routine.Valid()) return {};
  if (!owner->gameObject->activeInHierarchy() || owner->IsDestroyPending()) {
    Log::Warn("routine not started: '" + owner->gameObject->name + "' is inactive");
    return {};
  }
  owner->isRoutineOwner = true;
  auto entry = std::make_unique<RoutineEntry>();
  entry->id = nextRoutineId++;
  entry->owner = owner;
  entry->handle = routine.Release();
  // Points at the entry itself, so it stays valid when the code resumed below starts more routines
  // and the vector grows.
  RoutineEntry* e = entry.get();
  routines.push_back(std::move(entry));
  Coroutine result{e->id};
  // The routine runs at once, up to its first wait. While `running` is above 0, a stop request
  // only sets `stopped`, because a coroutine frame must not be destroyed while it executes.
  ++e->running;
  e->handle.resume();
  --e->running;
  if (e->handle.promise().finished || e->stopped) {
    e->handle.destroy();
    e->handle = {};
    e->dead = true;
  }
  return result;
}

void Engine::StopRoutine(Component* owner, Coroutine c) {
  for (auto& e : routines) {
    if (!e || e->dead || e->owner != owner || e->id != c.id) continue;
    if (e->running) {
      e->stopped = true;
    } else {
      e->handle.destroy();
      e->handle = {};
      e->dead = true;
    }
  }
}

void Engine::StopRoutines(Component* owner) {
  // The flag spares components that never started a routine a scan of the whole list.
  if (!owner->isRoutineOwner) return;
  for (auto& e : routines) {
    if (!e || e->dead || e->owner != owner) continue;
    if (e->running) {
      e->stopped = true;
    } else {
      e->handle.destroy();
      e->handle = {};
      e->dead = true;
    }
  }
}

bool Engine::IsReady(RoutineEntry& e, Phase phase) {
  Routine::Handle h = e.handle;
  // The innermost child decides whether the chain can go on; the coroutines above it are only
  // waiting for it.
  while (h.promise().wait.kind == RoutineWait::Kind::Child)
    h = Routine::Handle::from_address(h.promise().wait.child.address());
  const RoutineWait& w = h.promise().wait;
  switch (w.kind) {
    case RoutineWait::Kind::FixedUpdate: return phase == Phase::Fixed && fixedSteps > w.mark;
    case RoutineWait::Kind::EndOfFrame: return phase == Phase::EndOfFrame && endPhases > w.mark;
    default: break;
  }
  if (phase != Phase::Update) return false;
  switch (w.kind) {
    case RoutineWait::Kind::None:
    // The strict comparison holds a wait back for the rest of the frame in which its mark was
    // taken.
    case RoutineWait::Kind::NextFrame: return Time::frameCount > w.mark;
    case RoutineWait::Kind::Seconds: return Time::frameCount > w.mark && gameTime + 1e-9 >= w.until;
    case RoutineWait::Kind::SecondsRealtime: return Time::frameCount > w.mark && realTime + 1e-9 >= w.until;
    // Conditions carry no frame mark, so one can end in the frame it began. An empty predicate
    // keeps Until waiting for good but ends While at once.
    case RoutineWait::Kind::Until: return w.pred && w.pred();
    case RoutineWait::Kind::While: return !w.pred || !w.pred();
    default: return false;
  }
}

void Engine::ResumeRoutines(Phase phase) {
  // Routines started during this pass are left for a later one; StartRoutine has already run their
  // first part.
  size_t n = routines.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineEntry* e = routines[i].get();
    if (!e || e->dead || e->running) continue;
    if (!IsReady(*e, phase)) continue;
    if (e->dead) continue;  // a predicate stopped it
    Routine::Handle h = e->handle;
    while (h.promise().wait.kind == RoutineWait::Kind::Child)
      h = Routine::Handle::from_address(h.promise().wait.child.address());
    ++e->running;
    h.resume();
    --e->running;
    // Tests the outermost coroutine, not the child just resumed, so the entry lives on while a
    // parent still has work.
    if (e->stopped || e->handle.promise().finished) {
      e->handle.destroy();
      e->handle = {};
      e->dead = true;
    }
  }
  std::erase_if(routines, [](auto& e) { return !e || e->dead; });
}

// ---- delayed calls -----------------------------------------------------------------------

void Engine::AddInvoke(Component* owner, const InvokeKey& key, std::function<void()> fn, float delay, float interval) {
  owner->isInvokeOwner = true;
  auto e = std::make_unique<InvokeEntry>();
  e->owner = owner;
  e->key = key;
  e->fn = std::move(fn);
  // A negative delay counts as 0. A call added with no delay in Update runs later in the same
  // frame; one added in LateUpdate waits for the next.
  e->due = gameTime + std::max(0.0f, delay);
  e->interval = interval;
  e->sequence = invokeSequence++;
  invokes.push_back(std::move(e));
}

// A null key cancels whatever the owner has. Entries are marked, not erased, because this may be
// called from within RunInvokes.
void Engine::CancelInvokes(Component* owner, const InvokeKey* key) {
  for (auto& e : invokes)
    if (e->owner == owner && (!key || e->key == *key)) e->dead = true;
}

bool Engine::HasInvokes(const Component* owner, const InvokeKey* key) const {
  for (auto& e : invokes)
    if (!e->dead && e->owner == owner && (!key || e->key == *key)) return true;
  return false;
}

void Engine::RunInvokes() {
  // Gathered up front, so calls added by these functions wait for the next frame, and the pointers
  // survive growth of `invokes`.
  std::vector<InvokeEntry*> due;
  for (auto& e : invokes)
    if (!e->dead && e->due <= gameTime + 1e-9) due.push_back(e.get());
  std::sort(due.begin(), due.end(), [](auto* a, auto* b) { return a->due != b->due ? a->due < b->due : a->sequence < b->sequence; });
  for (InvokeEntry* e : due) {
    if (e->dead) continue;  // cancelled by an earlier call this frame
    if (e->interval > 0) {
      // Counts from the planned time, not the actual one, so repeats do not drift: due at 1.0 with
      // an interval of 0.5 and run at 1.01, the next is due at 1.5. After a long frame, missed
      // repeats are made up one per frame.
      e->due += e->interval;
    } else {
      // Marked before the call, so the function no longer finds itself in HasInvokes and can queue
      // itself afresh.
      e->dead = true;
    }
    e->fn();
  }
  std::erase_if(invokes, [](auto& e) { return e->dead; });
}

}  // namespace qm
