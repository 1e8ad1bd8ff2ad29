#pragma once
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Routine.h"

namespace qm {

class Component;
class GameObject;
class Object;
class Scene;
struct InvokeKey;

// The running game: scenes, the update lists, routines, delayed calls, deferred destroys and
// the fixed frame order. One is current at a time (the newest alive).
//
// Frame order:
//   input → fixed steps while the accumulator holds one (each: pending Start → FixedUpdate →
//   physics step and its callbacks → routines waiting for the fixed step) → pending Start →
//   Update → routines waiting for a frame, for time or for a condition → due delayed calls →
//   LateUpdate → render → routines waiting for the end of the frame → deferred destroys →
//   scene switch.
class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  static Engine* Current();

  // One frame of `realDelta` seconds of wall time.
  void Frame(float realDelta);
  void RunFrames(int frames, float realDelta = 1.0f / 60.0f);
  // Runs frames until `done` holds (checked after each frame); false if maxFrames ran out.
  bool RunUntil(const std::function<bool()>& done, int maxFrames, float realDelta = 1.0f / 60.0f);
  // Runs frames for `seconds` of wall time.
  void RunSeconds(float seconds, float realDelta = 1.0f / 60.0f);

  Scene& activeScene() { return *active; }
  Scene& persistentScene() { return *persistent; }
  // Holds templates (loaded prefabs, levels): never searched, never active.
  Scene& hiddenScene() { return *hidden; }
  bool IsSceneLive(const Scene* s) const { return s != hidden.get(); }
  // Moves a root object into the scene that survives scene switches.
  void DontDestroyOnLoad(GameObject* root);
  // Replaces the active scene at the end of this frame; `build` creates its objects.
  void LoadScene(const std::string& name, std::function<void()> build);

  // Subsystems, owned here, one per type.
  template <class S> S& GetSystem() {
    auto it = systemsByType.find(typeid(S));
    if (it != systemsByType.end()) return *static_cast<S*>(it->second);
    auto s = std::make_unique<S>();
    S& ref = *s;
    AddSystem(std::move(s), typeid(S));
    return ref;
  }
  template <class S> S* FindSystem() {
    auto it = systemsByType.find(typeid(S));
    return it == systemsByType.end() ? nullptr : static_cast<S*>(it->second);
  }

  // Application events, delivered to every active component.
  void SendApplicationPause(bool paused);
  void SendApplicationFocus(bool focused);
  void SendApplicationQuit();
  void Quit() { quitRequested = true; }
  bool IsQuitRequested() const { return quitRequested; }

  // Counters the routine awaitables read.
  int64_t fixedMark() const { return fixedSteps; }
  int64_t endOfFrameMark() const { return endPhases; }

  // Used by GameObject, Component and Object.
  void ActivateComponent(Component* c);
  void DeactivateComponent(Component* c);
  void ScheduleDestroy(Object* obj, float delay);
  void DestroyNow(Object* obj);
  Coroutine StartRoutine(Component* owner, Routine routine);
  void StopRoutine(Component* owner, Coroutine c);
  void StopRoutines(Component* owner);
  void AddInvoke(Component* owner, const InvokeKey& key, std::function<void()> fn, float delay, float interval);
  void CancelInvokes(Component* owner, const InvokeKey* key);
  bool HasInvokes(const Component* owner, const InvokeKey* key) const;
  void Forget(Component* c);

 private:
  struct RoutineEntry;
  struct InvokeEntry;
  struct DelayedDestroy;
  enum class Phase { Fixed, Update, EndOfFrame };

  void AddSystem(std::unique_ptr<EngineSystem> s, std::type_index type);
  void SortSystems();
  template <class F> void ForEachSystem(F&& f);
  void FlushStarts();
  template <class F> void ForEachBehaviour(F&& f);
  void CompactBehaviours();
  void ResumeRoutines(Phase phase);
  bool IsReady(RoutineEntry& e, Phase phase);
  void RunInvokes();
  void RunDestroys();
  void DestroyObjectTree(GameObject* go);
  void TearDownComponent(Component* c);
  void UnloadScene(Scene& scene);

  std::unique_ptr<Scene> active;
  std::unique_ptr<Scene> persistent;
  std::unique_ptr<Scene> hidden;
  std::vector<Component*> behaviours;
  bool behavioursHaveHoles = false;
  std::vector<Component*> pendingStart;
  std::vector<std::unique_ptr<RoutineEntry>> routines;
  uint64_t nextRoutineId = 1;
  RoutineEntry* runningRoutine = nullptr;
  std::vector<std::unique_ptr<InvokeEntry>> invokes;
  uint64_t invokeSequence = 0;
  std::vector<Object*> destroyQueue;
  std::vector<DelayedDestroy> delayedDestroys;
  std::vector<std::unique_ptr<EngineSystem>> systems;
  std::unordered_map<std::type_index, EngineSystem*> systemsByType;
  int systemPasses = 0;  // > 0 while system callbacks run
  bool systemsNeedSorting = false;
  std::string pendingSceneName;
  std::function<void()> pendingSceneBuild;
  bool hasPendingScene = false;
  double fixedAccumulatorTime = 0;
  int64_t fixedSteps = 0;
  int64_t endPhases = 0;
  bool quitRequested = false;
  Engine* previous = nullptr;
};

}  // namespace qm
