/*
 * Checks when component hooks run, when destroyed objects go away and how lookups walk the object
 * tree. Hooks components append "id.Hook" lines to one shared list, and the tests compare that
 * list with the exact order they expect after changing active flags, running frames or switching
 * scenes. Destruction is deferred, so those tests run a frame before they look for its effects.
 * The Hierarchy tests compare returned pointers for search order, inactive objects and
 * reparenting.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

using namespace qm;

namespace {
// Shared by the whole file and not reset by the engine, so a test that reads it clears it first.
// Some clear it again after the setup, to drop the hooks that the setup itself caused.
std::vector<std::string> calls;

class Hooks : public Component {
 public:
  std::string id;
  void Awake() override { calls.push_back(id + ".Awake"); }
  void OnEnable() override { calls.push_back(id + ".OnEnable"); }
  void Start() override { calls.push_back(id + ".Start"); }
  void Update() override { calls.push_back(id + ".Update"); }
  void OnDisable() override { calls.push_back(id + ".OnDisable"); }
  void OnDestroy() override { calls.push_back(id + ".OnDestroy"); }
};

// Restores the object's own flag, not its state in the hierarchy. On an active object Awake and
// OnEnable are logged by the time this returns; under an inactive parent nothing is logged yet.
// Components already on an active object go through a disable and enable here as well.
Hooks* AddHooks(GameObject* go, const std::string& id) {
  // Set the id before the hooks run: add to an inactive holder first.
  bool was = go->activeSelf();
  go->SetActive(false);
  Hooks* h = go->AddComponent<Hooks>();
  h->id = id;
  go->SetActive(was);
  return h;
}

class Marker : public Component {};
class OtherMarker : public Component {};

// Asks for its own destruction in the middle of its Update, while the engine is still running that
// frame's hooks.
class SelfDestroyer : public Component {
 public:
  void Update() override { Destroy(gameObject); }
  void OnDestroy() override { calls.push_back("destroyed"); }
};
}  // namespace

TEST(Lifecycle, AwakeWaitsForActivationAndStartComesBeforeTheFirstUpdate) {
  calls.clear();
  Engine engine;
  GameObject* parent = GameObject::Create("Parent");
  parent->SetActive(false);
  GameObject* child = GameObject::Create("Child", parent);
  AddHooks(child, "c");
  // The child's own flag is on, but the inactive parent holds back even Awake.
  EXPECT_TRUE(calls.empty());
  parent->SetActive(true);
  // Both hooks run inside SetActive, before any frame; Start waits for the next frame.
  EXPECT_EQ(calls, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
  engine.RunFrames(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"c.Awake", "c.OnEnable", "c.Start", "c.Update"}));
}

TEST(Lifecycle, DeactivationCascadesToActiveChildrenOnly) {
  calls.clear();
  Engine engine;
  GameObject* root = GameObject::Create("Root");
  GameObject* a = GameObject::Create("A", root);
  GameObject* b = GameObject::Create("B", root);
  AddHooks(a, "a");
  AddHooks(b, "b");
  b->SetActive(false);
  // Drops the setup's hooks, including the b.OnDisable just caused, so that only the root's effect
  // is compared.
  calls.clear();
  root->SetActive(false);
  // b was already off by its own flag, so it must not get a second OnDisable.
  EXPECT_EQ(calls, std::vector<std::string>{"a.OnDisable"});
  calls.clear();
  root->SetActive(true);
  EXPECT_EQ(calls, std::vector<std::string>{"a.OnEnable"});
  // The root's flag does not overwrite the child's: b stays off until it is switched on itself.
  EXPECT_FALSE(b->activeInHierarchy());
  EXPECT_TRUE(a->activeInHierarchy());
}

TEST(Lifecycle, DisabledComponentGetsAwakeButNoUpdate) {
  calls.clear();
  Engine engine;
  GameObject* go = GameObject::Create("Go");
  go->SetActive(false);
  Hooks* h = go->AddComponent<Hooks>();
  h->id = "h";
  // Must come before the activation, or OnEnable would already have run.
  h->SetEnabled(false);
  go->SetActive(true);
  engine.RunFrames(2);
  EXPECT_EQ(calls, std::vector<std::string>{"h.Awake"});
  h->SetEnabled(true);
  engine.RunFrames(1);
  // Awake is not repeated. Start was held back through the two disabled frames and runs in the
  // first frame after enabling.
  EXPECT_EQ(calls, (std::vector<std::string>{"h.Awake", "h.OnEnable", "h.Start", "h.Update"}));
}

TEST(Lifecycle, DestroyedObjectHandleReadsNullAfterTheFrame) {
  calls.clear();
  Engine engine;
  GameObject* go = GameObject::Create("Doomed");
  Hooks* h = AddHooks(go, "d");
  // These handles are read after the object is freed. The raw pointers go and h must not be used
  // past that frame.
  ObjectRef<GameObject> ref(go);
  ObjectRef<Hooks> compRef(h);
  Destroy(go);
  EXPECT_TRUE(ref) << "still alive until the end of the frame";
  EXPECT_TRUE(go->IsDestroyPending());
  engine.RunFrames(1);
  EXPECT_FALSE(ref);
  EXPECT_EQ(ref.get(), nullptr);
  EXPECT_FALSE(compRef);
  // OnDestroy is the last hook, so nothing may be logged for the component after it.
  EXPECT_EQ(calls.back(), "d.OnDestroy");
}

TEST(Lifecycle, DestroyingAComponentLeavesTheObject) {
  Engine engine;
  GameObject* go = GameObject::Create("Go");
  Marker* m = go->AddComponent<Marker>();
  ObjectRef<Marker> ref(m);
  Destroy(m);
  EXPECT_EQ(go->GetComponent<Marker>(), nullptr) << "a component pending destroy is not found";
  engine.RunFrames(1);
  EXPECT_FALSE(ref);
  // Only the component goes; the object is still found by name.
  EXPECT_EQ(GameObject::Find("Go"), go);
}

TEST(Lifecycle, DelayedDestroyWaitsForGameTime) {
  Engine engine;
  GameObject* go = GameObject::Create("Later");
  ObjectRef<GameObject> ref(go);
  Destroy(go, 0.5f);
  // 0.4 s is short of the 0.5 s delay; the further 0.2 s makes 0.6 s and passes it.
  engine.RunSeconds(0.4f);
  EXPECT_TRUE(ref);
  engine.RunSeconds(0.2f);
  EXPECT_FALSE(ref);
}

TEST(Lifecycle, DestroyFromOwnUpdateIsSafe) {
  calls.clear();
  Engine engine;
  GameObject* go = GameObject::Create("Self");
  go->AddComponent<SelfDestroyer>();
  // More frames than needed: a second Update or a second destruction would add another entry.
  engine.RunFrames(3);
  EXPECT_EQ(calls, std::vector<std::string>{"destroyed"});
}

TEST(Lifecycle, SceneSwitchDestroysAllButThePersistentObjects) {
  calls.clear();
  Engine engine;
  GameObject* keep = GameObject::Create("Keep");
  AddHooks(keep, "keep");
  engine.DontDestroyOnLoad(keep);
  GameObject* drop = GameObject::Create("Drop");
  AddHooks(drop, "drop");
  bool built = false;
  // The builder captures by reference, so built must stay alive until the builder has run.
  engine.LoadScene("Game", [&] {
    built = true;
    GameObject::Create("Fresh");
  });
  engine.RunFrames(1);
  EXPECT_TRUE(built);
  EXPECT_EQ(engine.activeScene().name, "Game");
  EXPECT_NE(GameObject::Find("Keep"), nullptr);
  EXPECT_NE(GameObject::Find("Fresh"), nullptr);
  EXPECT_EQ(GameObject::Find("Drop"), nullptr);
  EXPECT_NE(std::find(calls.begin(), calls.end(), "drop.OnDestroy"), calls.end());
  // The kept object must not be destroyed and rebuilt either; finding one by name would not show
  // that.
  EXPECT_EQ(std::find(calls.begin(), calls.end(), "keep.OnDestroy"), calls.end());
}

TEST(Hierarchy, LookupsFollowHierarchyOrder) {
  Engine engine;
  GameObject* root = GameObject::Create("Root");
  GameObject* a = GameObject::Create("A", root);
  GameObject* a1 = GameObject::Create("A1", a);
  GameObject* b = GameObject::Create("B", root);
  // Added in the order root, A1, B, A, so results in order of creation would differ from the
  // depth-first order expected below.
  Marker* mRoot = root->AddComponent<Marker>();
  Marker* mA1 = a1->AddComponent<Marker>();
  Marker* mB = b->AddComponent<Marker>();
  Marker* mA = a->AddComponent<Marker>();
  b->SetActive(false);

  EXPECT_EQ(root->GetComponentsInChildren<Marker>(), (std::vector<Marker*>{mRoot, mA, mA1}));
  EXPECT_EQ(root->GetComponentsInChildren<Marker>(true), (std::vector<Marker*>{mRoot, mA, mA1, mB}));
  EXPECT_EQ(a->GetComponentInChildren<Marker>(), mA);
  // The inactive rule covers the starting object too: b's own marker is skipped unless inactive
  // ones are asked for.
  EXPECT_EQ(b->GetComponentInChildren<Marker>(), nullptr);
  EXPECT_EQ(b->GetComponentInChildren<Marker>(true), mB);
  // The upward search starts at the object itself, not at its parent.
  EXPECT_EQ(a1->GetComponentInParent<Marker>(), mA1);
  EXPECT_EQ(root->GetComponent<OtherMarker>(), nullptr);
  // A child path leaves out the starting object's name, while the path given to Find begins with
  // the root's.
  EXPECT_EQ(root->FindChild("A/A1"), a1);
  EXPECT_EQ(GameObject::Find("B"), nullptr) << "Find skips inactive objects";
  EXPECT_EQ(GameObject::Find("Root/A/A1"), a1);
  // mRoot, mA and mA1; mB is left out because its object is inactive.
  EXPECT_EQ(GameObject::FindObjectsOfType<Marker>().size(), 3u);
}

TEST(Hierarchy, TagsAndSiblingOrder) {
  Engine engine;
  GameObject* root = GameObject::Create("Root");
  GameObject* a = GameObject::Create("A", root);
  GameObject* b = GameObject::Create("B", root);
  a->tag = "Coin";
  b->tag = "Coin";
  EXPECT_EQ(GameObject::FindGameObjectsWithTag("Coin"), (std::vector<GameObject*>{a, b}));
  // Tag searches follow sibling order, so moving b to the front also makes it the first match.
  b->SetSiblingIndex(0);
  EXPECT_EQ(root->GetChild(0), b);
  EXPECT_EQ(GameObject::FindWithTag("Coin"), b);
  EXPECT_TRUE(a->CompareTag("Coin"));
}

TEST(Hierarchy, ReparentingIntoInactiveParentDisablesAndRefusesCycles) {
  calls.clear();
  Engine engine;
  GameObject* off = GameObject::Create("Off");
  off->SetActive(false);
  GameObject* go = GameObject::Create("Go");
  AddHooks(go, "g");
  calls.clear();
  go->transform->SetParent(off->transform);
  // Reparenting alone triggers the hook; nobody called SetActive on go, whose own flag is still
  // on.
  EXPECT_EQ(calls, std::vector<std::string>{"g.OnDisable"});
  EXPECT_FALSE(go->activeInHierarchy());
  // go is now a child of off, so this would close a loop. The call is refused and off stays a
  // root.
  off->transform->SetParent(go->transform);
  EXPECT_EQ(off->parent(), nullptr) << "an object cannot move under its own child";
}
