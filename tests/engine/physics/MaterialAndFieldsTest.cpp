/*
 * Drops balls whose materials come from JSON files and measures the rebound, runs the physics
 * asset check on the same files, and looks up reflected component fields by name. SetUp writes one
 * good and one malformed material into a temporary directory and makes it the asset root, so tests
 * name materials by paths relative to it. TearDown puts the old root back before the directory is
 * deleted.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/reflect/AssetCheck.h"
#include "engine/reflect/Assets.h"
#include "engine/reflect/TypeRegistry.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace qm::test {
namespace {

class MaterialTest : public PhysicsTest {
 protected:
  void SetUp() override {
    oldRoot = Assets::Root();
    // The process id in the name keeps test processes running at the same time out of each other's
    // files.
    dir = std::filesystem::temp_directory_path() / ("qm-physics-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "materials");
    std::ofstream(dir / "materials/bouncy.json") << R"({"friction": 0.1, "bounciness": 0.9})";
    std::ofstream(dir / "materials/broken.json") << R"({"friction": "high"})";
    Assets::SetRoot(dir.string());
    // The cache is emptied after each change of root, so a material loaded under one root cannot
    // answer for the same relative path under another.
    Assets::ClearCache();
  }
  void TearDown() override {
    Assets::SetRoot(oldRoot);
    Assets::ClearCache();
    std::filesystem::remove_all(dir);
  }
  // Highest point a ball dropped from 2 reaches after its first bounce.
  float ReboundHeight(const std::string& material) {
    Ground();
    GameObject* ball = Ball("Ball", {0, 2});
    ball->GetComponent<Collider2D>()->sharedMaterial.SetPath(material);
    // The centre falls from 2 to 0.25, which takes sqrt(2 * 1.75 / 9.81), about 0.6 s. Sampling
    // any earlier would record the drop itself as the top.
    Run(0.7f);  // past the first impact
    float top = 0;
    for (int i = 0; i < 60; ++i) {
      Run(0.02f);
      top = std::max(top, ball->transform->position().y);
    }
    return top;
  }
  std::string oldRoot;
  std::filesystem::path dir;
};

TEST_F(MaterialTest, BouncyMaterialRebounds) {
  EXPECT_GT(ReboundHeight("materials/bouncy.json"), 1.2f);
}

TEST_F(MaterialTest, UnreadableMaterialIsLoggedAndActsAsTheDefault) {
  LogCapture log;
  // A ball at rest has its centre at its radius, 0.25, so 0.3 leaves almost no room for a bounce.
  EXPECT_LT(ReboundHeight("materials/broken.json"), 0.3f);
  EXPECT_TRUE(log.Contains("materials/broken.json"));
}

TEST_F(MaterialTest, CheckerNamesTheFileAndTheBadField) {
  const AssetCheck::Checker* check = AssetCheck::Find("physics");
  ASSERT_NE(check, nullptr);
  EXPECT_TRUE((*check)("materials/bouncy.json").empty());
  std::vector<std::string> errors = (*check)("materials/broken.json");
  // This has to be an ASSERT, because the next line indexes the first error.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("materials/broken.json: /friction: expected a number"), std::string::npos) << errors[0];
  EXPECT_EQ((*check)("materials/missing.json").size(), 1u);
}

TEST(PhysicsFieldsTest, ComponentsRegisterTheirAuthoredFieldsWithTheirBases) {
  auto& reg = TypeRegistry::Get();
  const TypeInfo* hinge = reg.Find("HingeJoint2D");
  ASSERT_NE(hinge, nullptr);
  EXPECT_NE(reg.FindField(*hinge, "lowerAngle"), nullptr);
  EXPECT_NE(reg.FindField(*hinge, "connectedBody"), nullptr);  // from Joint2D
  const TypeInfo* circle = reg.Find("CircleCollider2D");
  ASSERT_NE(circle, nullptr);
  EXPECT_NE(reg.FindField(*circle, "radius"), nullptr);
  EXPECT_NE(reg.FindField(*circle, "isTrigger"), nullptr);  // from Collider2D
  EXPECT_NE(reg.EnumNames(typeid(RigidbodyType2D)), nullptr);
  EXPECT_EQ(reg.FindField(*circle, "fixtureList"), nullptr);  // runtime state is not authored
}

}  // namespace
}  // namespace qm::test
