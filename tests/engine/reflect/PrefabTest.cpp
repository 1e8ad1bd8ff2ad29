/*
 * Loads prefabs and scenes from JSON, in memory or from a temporary assets folder, and checks the
 * objects that result or the errors that refuse them. Good input is followed from text through
 * LoadJson, Resources::Load or LoadSceneFile to live fields and resolved references. Bad input
 * must give no object and an error that tells where the trouble lies. Tests that use files need an
 * AssetsDir before they write or load, because asset paths are taken from the root it sets.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Fixtures.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Instantiate.h"
#include "engine/reflect/Prefab.h"
#include "engine/reflect/Resources.h"

using namespace qm;
using fixture::Probe;

namespace {
// A throwaway assets folder for file-based cases.
class AssetsDir {
 public:
  // The process id keeps parallel test runs apart and the counter keeps folders within one run
  // apart. Several tests write the same relative path, such as levels/Block/Level 1.json, so the
  // file cache is emptied to have each one read its own text.
  AssetsDir() {
    dir = std::filesystem::temp_directory_path() / ("qm-reflect-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(dir);
    previous = Assets::Root();
    Assets::SetRoot(dir.string());
    Prefab::ClearFileCache();
  }
  // Tests declare this after the Engine, so it is destroyed first and the loaded templates are
  // unloaded while the engine still exists. The old root is back in place before the folder is
  // deleted.
  ~AssetsDir() {
    Resources::UnloadAll();
    Assets::SetRoot(previous);
    std::filesystem::remove_all(dir);
  }
  // An output stream does not create folders, so the parents of the path are made first. The
  // temporary stream closes within its statement, which leaves the file complete when Write
  // returns.
  void Write(const std::string& rel, const std::string& text) {
    auto p = dir / rel;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << text;
  }

 private:
  static inline int counter = 0;
  std::filesystem::path dir;
  std::string previous;
};

// In the references, "." is the object that holds the component and "Head" is a path to its child.
// The same text serves both kinds of target: "Head" gives a GameObject for other and a Transform
// for anchor, and "." gives the Probe itself for partner.
const char* kPinPrefab = R"({
  "name": "Pin", "tag": "Pin", "layer": 3,
  "transform": {"position": [1, 2], "rotation": 30, "scale": [2, 2]},
  "components": [{"type": "Probe", "count": 4, "speed": 1.5, "label": "pin", "from": [0, 1], "to": [1, 2, 3],
                  "tint": "#FF000080", "kind": "Lava", "other": "Head", "partner": ".", "anchor": "Head",
                  "targets": ["Head", "."], "stops": [{"at": [1, 1], "wait": 0.5, "marker": "Head"}],
                  "clip": "sounds/pin.txt", "onTap": [{"target": ".", "method": "Add", "arg": 2}]}],
  "children": [{"name": "Head", "active": false}]
})";
}  // namespace

TEST(Prefab, ReadsEveryFieldKind) {
  Engine engine;
  AssetsDir assets;
  // The clip field names this file, and a path with no file behind it is refused as the "missing
  // asset" case shows. Its content does not matter here.
  assets.Write("sounds/pin.txt", "x");
  std::vector<std::string> errors;
  GameObject* pin = Prefab::LoadJson(Json::parse(kPinPrefab), "pin.json", nullptr, errors);
  ASSERT_NE(pin, nullptr) << (errors.empty() ? "" : errors[0]);
  Probe* p = pin->GetComponent<Probe>();
  GameObject* head = pin->FindChild("Head");
  EXPECT_EQ(pin->tag, "Pin");
  EXPECT_EQ(pin->layer, 3);
  // The file gives only two numbers for position and scale. The missing z becomes 0 for the
  // position but 1 for the scale.
  EXPECT_EQ(pin->transform->localPosition, Vec3(1, 2, 0));
  EXPECT_EQ(pin->transform->localScale, Vec3(2, 2, 1));
  EXPECT_FALSE(head->activeSelf());
  EXPECT_EQ(p->count, 4);
  EXPECT_FLOAT_EQ(p->speed, 1.5f);
  EXPECT_EQ(p->to, Vec3(1, 2, 3));
  // The last two hex digits of #FF000080 are the alpha: 0x80 is 128, so 128 / 255 is about 0.502.
  EXPECT_NEAR(p->tint.a, 128 / 255.0f, 1e-6f);
  EXPECT_EQ(p->kind, fixture::Kind::Lava);
  EXPECT_EQ(p->other.get(), head);
  EXPECT_EQ(p->partner.get(), p);
  EXPECT_EQ(p->anchor.get(), head->transform) << "base-class fields are read too";
  EXPECT_EQ(p->targets.size(), 2u);
  EXPECT_EQ(p->stops[0].marker.get(), head);
  EXPECT_EQ(p->clip.Path(), "sounds/pin.txt");
  EXPECT_EQ(p->awakeCount, 1) << "woken once, after its fields were set";
  p->onTap.Invoke();
  // The action calls Add(2) on the object's own Probe, which takes count from 4 to 6.
  EXPECT_EQ(p->count, 6);
}

struct BadCase {
  const char* what;
  const char* json;
  const char* path;     // JSON path the message must name
  const char* message;  // part of the message
};

class PrefabErrors : public ::testing::TestWithParam<BadCase> {};

TEST_P(PrefabErrors, AreRefusedWithFileAndJsonPath) {
  Engine engine;
  const BadCase& c = GetParam();
  std::vector<std::string> errors;
  GameObject* go = Prefab::LoadJson(Json::parse(c.json), "levels/Block/Level 9.json", nullptr, errors);
  EXPECT_EQ(go, nullptr);
  ASSERT_FALSE(errors.empty());
  const std::string& e = errors[0];
  EXPECT_EQ(e.rfind("levels/Block/Level 9.json: ", 0), 0u) << e;
  // The separators on both sides make the whole path match. Without them "/components/0" would
  // also be found inside "/components/0/type".
  EXPECT_NE(e.find(std::string(": ") + c.path + ": "), std::string::npos) << e;
  EXPECT_NE(e.find(c.message), std::string::npos) << e;
  EXPECT_EQ(engine.activeScene().rootCount(), 0) << "nothing half-built is left in the scene";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrefabErrors,
    ::testing::Values(
        BadCase{"unknown type", R"({"name":"A","components":[{"type":"Nope"}]})", "/components/0/type",
                "unknown component type 'Nope'"},
        BadCase{"unknown field", R"({"name":"A","components":[{"type":"Probe","sped":1}]})", "/components/0/sped",
                "unknown field 'sped' of Probe"},
        BadCase{"wrong type", R"({"name":"A","children":[{"name":"B","components":[{"type":"Probe","count":"four"}]}]})",
                "/children/0/components/0/count", "expected a whole number, got \"four\""},
        BadCase{"dangling reference", R"({"name":"A","components":[{"type":"Probe","other":"Missing/Child"}]})",
                "/components/0/other", "dangling reference: no object at 'Missing/Child'"},
        BadCase{"component missing at reference", R"({"name":"A","components":[{"type":"Probe","partner":"B"}],"children":[{"name":"B"}]})",
                "/components/0/partner", "'B' has no Probe component"},
        BadCase{"bad enum name", R"({"name":"A","components":[{"type":"Probe","kind":"Acid"}]})", "/components/0/kind",
                "one of Water Lava Gold"},
        BadCase{"unknown node key", R"({"name":"A","colour":1})", "/colour", "unknown key"},
        BadCase{"bad layer", R"({"name":"A","layer":40})", "/layer", "0 to 31"},
        BadCase{"unknown method", R"({"name":"A","components":[{"type":"Probe","onTap":[{"target":".","method":"Fly"}]}]})",
                "/components/0/onTap/0/method", "has no component with a method Fly"},
        BadCase{"method argument kind", R"({"name":"A","components":[{"type":"Probe","onTap":[{"target":".","method":"Add","arg":"x"}]}]})",
                "/components/0/onTap/0/method", "takes a whole number"},
        BadCase{"unknown struct field", R"({"name":"A","components":[{"type":"Probe","stops":[{"at":[1,1],"hold":2}]}]})",
                "/components/0/stops/0/hold", "unknown field of Stop"},
        BadCase{"missing asset", R"({"name":"A","components":[{"type":"Probe","clip":"sounds/none.wav"}]})",
                "/components/0/clip", "no asset file 'sounds/none.wav'"}),
    [](const auto& info) {
      // Test names may hold only letters, digits and underscores, so "unknown type" becomes
      // "unknown_type".
      std::string n = info.param.what;
      // isalnum is undefined for negative values other than EOF, and plain char may be signed,
      // hence the cast to unsigned char.
      for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST(Prefab, NestedPrefabWithOverridesAndOuterReferences) {
  Engine engine;
  AssetsDir assets;
  assets.Write("prefabs/pin.json", R"({"name":"Pin","components":[{"type":"Probe","count":1,"other":"Head"}],
                                       "children":[{"name":"Head","components":[{"type":"Probe","label":"head"}]}]})");
  // The first node's Probe entry changes the Probe that the prefab brings instead of adding
  // another: count goes from 1 to 7 while other keeps the prefab's value. Overrides reach deeper
  // objects by their path inside the prefab. The second node has neither, so it shows that these
  // changes stay with the one copy.
  assets.Write("levels/Block/Level 1.json", R"({"name":"Level","children":[
      {"prefab":"prefabs/pin.json","name":"Pin A","transform":{"position":[3,0]},
       "components":[{"type":"Probe","count":7,"partner":"Pin B"}],
       "overrides":{"Head":{"components":[{"type":"Probe","label":"changed"}]}}},
      {"prefab":"prefabs/pin.json","name":"Pin B"}]})");
  // The name leaves out the extension and the levels folder. Other tests here pass the folder too,
  // as in "prefabs/loop", and both forms find their file.
  GameObject* tmpl = Resources::Load("Block/Level 1");
  ASSERT_NE(tmpl, nullptr) << (Resources::LastErrors().empty() ? "" : Resources::LastErrors()[0]);
  EXPECT_EQ(Resources::Load("Block/Level 1"), tmpl) << "cached";
  EXPECT_FALSE(tmpl->activeInHierarchy()) << "templates never wake";

  // The checks run on a copy because the template stays inactive. The references compared below
  // must therefore have been remapped into this copy as well.
  GameObject* live = Instantiate(tmpl);
  Probe* a = live->FindChild("Pin A")->GetComponent<Probe>();
  Probe* b = live->FindChild("Pin B")->GetComponent<Probe>();
  EXPECT_EQ(a->count, 7);
  EXPECT_EQ(b->count, 1);
  EXPECT_EQ(a->partner.get(), b) << "a reference written in the outer file";
  EXPECT_EQ(a->other.get(), live->FindChild("Pin A/Head")) << "a reference of the inner prefab stays inside its copy";
  EXPECT_EQ(live->FindChild("Pin A/Head")->GetComponent<Probe>()->label, "changed");
  EXPECT_EQ(live->FindChild("Pin B/Head")->GetComponent<Probe>()->label, "head");
  EXPECT_EQ(a->transform->localPosition.x, 3);
}

TEST(Prefab, SelfIncludingPrefabIsRefused) {
  Engine engine;
  AssetsDir assets;
  assets.Write("prefabs/loop.json", R"({"name":"Loop","children":[{"prefab":"prefabs/loop.json"}]})");
  EXPECT_EQ(Resources::Load("prefabs/loop"), nullptr);
  bool named = false;
  // The wanted text may stand in an error other than the first, so all of them are searched.
  for (auto& e : Resources::LastErrors()) named = named || e.find("includes itself") != std::string::npos;
  EXPECT_TRUE(named);
}

TEST(Prefab, BrokenJsonNamesFileAndByte) {
  Engine engine;
  AssetsDir assets;
  // The second comma stands where a key is expected, which makes the text invalid before any
  // object can be built.
  assets.Write("prefabs/broken.json", "{\"name\": \"A\",, }");
  EXPECT_EQ(Resources::Load("prefabs/broken"), nullptr);
  ASSERT_FALSE(Resources::LastErrors().empty());
  EXPECT_NE(Resources::LastErrors()[0].find("prefabs/broken.json: invalid JSON at byte"), std::string::npos);
}

TEST(Prefab, AFileTheLibraryCannotHoldOrAFolderIsAnErrorNamingTheFile) {
  Engine engine;
  AssetsDir assets;
  // 1e400 is beyond the largest double, about 1.8e308, so the number cannot be stored although the
  // JSON syntax is right.
  assets.Write("levels/Block/Level 1.json", R"({"name": "L", "transform": {"position": [1e400, 0]}})");
  // Writing a file below "Level 2.json" turns that name into a folder, which LoadFile must tell
  // apart from a missing file.
  assets.Write("levels/Block/Level 2.json/inner.json", "{}");
  EXPECT_EQ(Resources::Load("levels/Block/Level 1"), nullptr);
  ASSERT_FALSE(Resources::LastErrors().empty());
  EXPECT_EQ(Resources::LastErrors()[0].rfind("levels/Block/Level 1.json: ", 0), 0u) << Resources::LastErrors()[0];
  EXPECT_NE(Resources::LastErrors()[0].find("1e400"), std::string::npos) << Resources::LastErrors()[0];
  std::vector<std::string> errors;
  EXPECT_EQ(Prefab::LoadFile("levels/Block/Level 2.json", nullptr, errors), nullptr);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "levels/Block/Level 2.json: is a folder, not a file");
}

TEST(Prefab, ObjectsNestedBeyondTheLimitAreRefusedNotRecursedInto) {
  Engine engine;
  AssetsDir assets;
  // Built in memory, so the file's own depth check never sees it: the builder must stop by itself.
  Json node = {{"name", "n"}};
  // Points at the innermost object so far. Each round gives it a children array with one object
  // and then steps into that, so 5000 rounds make 5001 objects on a single line of descent.
  Json* at = &node;
  for (int i = 0; i < 5000; ++i) {
    (*at)["children"] = Json::array();
    (*at)["children"].push_back(Json{{"name", "n"}});
    at = &(*at)["children"][0];
  }
  std::vector<std::string> errors;
  EXPECT_EQ(Prefab::LoadJson(node, "deep.json", nullptr, errors), nullptr);
  bool named = false;
  for (const auto& e : errors) named = named || (e.rfind("deep.json", 0) == 0 && e.find("nested deeper") != std::string::npos);
  EXPECT_TRUE(named) << (errors.empty() ? "no error" : errors[0]);
  // A chain of prefab files, each shallow, nests as deeply.
  for (int i = 0; i < 150; ++i)
    assets.Write("prefabs/p" + std::to_string(i) + ".json",
                 R"({"name": "p", "children": [{"prefab": "prefabs/p)" + std::to_string(i + 1) + R"(.json"}]})");
  // Ends the chain that p0 to p149 form, each including the next. With this file present, neither
  // a missing prefab nor a loop can be the cause of the refusal, only the depth.
  assets.Write("prefabs/p150.json", R"({"name": "end"})");
  EXPECT_EQ(Resources::Load("prefabs/p0"), nullptr);
  named = false;
  for (const auto& e : Resources::LastErrors()) named = named || e.find("nested deeper") != std::string::npos;
  EXPECT_TRUE(named);
}

TEST(Prefab, SaveThenLoadGivesTheSameTree) {
  Engine engine;
  AssetsDir assets;
  assets.Write("sounds/pin.txt", "x");
  std::vector<std::string> errors;
  GameObject* pin = Prefab::LoadJson(Json::parse(kPinPrefab), "pin.json", nullptr, errors);
  ASSERT_NE(pin, nullptr);
  Json saved = Prefab::Save(pin);
  GameObject* again = Prefab::LoadJson(saved, "saved.json", nullptr, errors);
  ASSERT_NE(again, nullptr) << (errors.empty() ? "" : errors[0]);
  // Comparing the JSON covers every field that Save writes. A field dropped by the first save
  // would still compare equal, so two are also read from the loaded objects below.
  EXPECT_EQ(Prefab::Save(again), saved);
  Probe* p = again->GetComponent<Probe>();
  EXPECT_EQ(p->other.get(), again->FindChild("Head"));
  EXPECT_EQ(p->kind, fixture::Kind::Lava);
}

TEST(Prefab, SceneFileBuildsRootsWithCrossReferences) {
  Engine engine;
  AssetsDir assets;
  // Controller reaches into another root, so its path starts with that root's name. A reference
  // like this can be resolved only when the other root exists.
  assets.Write("scenes/test.json", R"({"scene":"Test","roots":[
      {"name":"Canvas","children":[{"name":"Button"}]},
      {"name":"Controller","components":[{"type":"Probe","other":"Canvas/Button"}]}]})");
  std::vector<std::string> errors;
  ASSERT_TRUE(Prefab::LoadSceneFile("scenes/test.json", errors)) << (errors.empty() ? "" : errors[0]);
  EXPECT_EQ(engine.activeScene().name, "Test");
  EXPECT_EQ(engine.activeScene().rootCount(), 2);
  GameObject* controller = GameObject::Find("Controller");
  ASSERT_NE(controller, nullptr);
  EXPECT_EQ(controller->GetComponent<Probe>()->other.get(), GameObject::Find("Canvas/Button"));
}
