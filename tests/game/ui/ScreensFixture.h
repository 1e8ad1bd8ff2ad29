#pragma once
// The real game scene (scenes/game.json with every screen) over fixture missions, on an
// offscreen phone screen, driven through pointer presses and the back key.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "../GameTestSupport.h"
#include "engine/core/Time.h"
#include "engine/i18n/Localization.h"
#include "engine/input/InputSimulator.h"
#include "engine/input/InputSystem.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderDevice.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flow/NormalLevelMap.h"
#include "game/ui/BackButtonController.h"
#include "game/ui/GameUI.h"
#include "game/ui/Home.h"

namespace quill::test {

// The screens by their paths under the canvas.
inline constexpr const char* kHud = "Panels/Game UI";
inline constexpr const char* kWin = "Panels/Result Panel";
inline constexpr const char* kLose = "Panels/Result Panel Fail";

// An asset folder that is the shipped one except for the catalogue and the levels:
// `missions` missions of `rounds` rounds each, every round a small scene with walls, a chest and
// the hero.
class FixtureAssets {
 public:
  explicit FixtureAssets(int missions, int rounds = 1) {
    namespace fs = std::filesystem;
    const fs::path shipped = QM_ASSETS_DIR;
    for (const auto& entry : fs::directory_iterator(shipped)) {
      const std::string name = entry.path().filename().string();
      if (name == "data" || name == "levels") continue;
      fs::create_directory_symlink(entry.path(), dir.path / name);
    }
    fs::create_directories(dir.path / "data");
    for (const auto& entry : fs::directory_iterator(shipped / "data"))
      if (entry.path().filename() != "catalogue.json") fs::create_symlink(entry.path(), dir.path / "data" / entry.path().filename());
    fs::create_directories(dir.path / "levels" / "Block");
    const std::string count = std::to_string(missions);
    std::string roundCounts;
    for (int i = 0; i < missions; ++i) roundCounts += (i ? ", " : "") + std::to_string(rounds);
    std::ofstream(dir.path / "data" / "catalogue.json")
        << R"({"missionRounds": [)" << roundCounts << R"(], "levelCounts": {"Block": )" << count
        << R"(, "Pipe": 10, "Tower": 0, "Goblin": 0, "Sword": 0, "IQ": 0}})";
    for (int i = 1; i <= missions; ++i)
      std::ofstream(dir.path / "levels" / "Block" / ("Level " + std::to_string(i) + ".json")) << Mission(i, rounds);
  }
  std::string root() const { return dir.path.string(); }

 private:
  static std::string Mission(int n, int rounds) {
    auto sprite = [](const std::string& name, const std::string& art, float x, float y, float scale) {
      return R"({"name": ")" + name + R"(", "transform": {"position": [)" + std::to_string(x) + ", " + std::to_string(y) +
             R"(], "scale": [)" + std::to_string(scale) + ", " + std::to_string(scale) +
             R"(]}, "components": [{"type": "SpriteRenderer", "sprite": "art/)" + art + R"(.svg"}]},)";
    };
    std::string pieces;
    for (int x = -3; x <= 3; ++x) pieces += sprite("Floor", "wall", static_cast<float>(x), -3.2f, 1);
    for (int y = -2; y <= 1; ++y) pieces += sprite("Wall", "wall", -2.6f, static_cast<float>(y) - 0.2f, 1);
    for (int y = -2; y <= 1; ++y) pieces += sprite("Wall", "wall", 2.6f, static_cast<float>(y) - 0.2f, 1);
    for (int i = 0; i < 3; ++i) pieces += sprite("Coin", "coin", 0.9f + 0.45f * static_cast<float>(i), -0.3f, 1.3f);
    pieces += sprite("Pin", "pin", 0.8f, -1.0f, 1.4f);
    std::string roundNodes;
    for (int r = 0; r < rounds; ++r)
      roundNodes += (r ? ", " : "") + std::string(R"({"name": "Round )") + std::to_string(r) +
                    R"(", "components": [{"type": "ScreensRoundMap"}], "children": [
        {"name": "Pieces", "children": [)" + pieces + R"(
          {"name": "Chest", "transform": {"position": [1.3, -2.35], "scale": [1.4, 1.4]}, "components": [{"type": "SpriteRenderer", "sprite": "art/chest.svg"}]},
          {"name": "Hero", "tag": "Hero", "transform": {"position": [-1.3, -2.7], "scale": [1.5, 1.5]},
           "components": [{"type": "SkeletonAnimation", "skeletonData": "skeletons/hero.json", "initialSkinName": "0", "animationName": "idle"}]}
        ]}]})";
    return R"({"name": "Mission )" + std::to_string(n) + R"(", "components": [{"type": "NormalLevelMap"}], "children": [
      {"name": "Layout", "children": [)" + roundNodes + R"(]}]})";
  }
  TempDir dir;
};

struct ScreenSize {
  const char* name;
  int width, height;
};

class Screens {
 public:
  explicit Screens(int missions = 24, ScreenSize size = {"9x16", 540, 960}, int rounds = 1) : assets(missions, rounds) {
    qm::Random::InitState(11);
    qm::Localization::Default().SetLanguage("en");
    qm::Assets::SetRoot(assets.root());
    qm::Prefab::ClearFileCache();
    qm::Resources::UnloadAll();
    recording = qm::Services::InstallRecording();
    engine.GetSystem<qm::InputSystem>();
    render = &engine.GetSystem<qm::RenderSystem>();
    // The screens are laid out for the size and drawn to no pixels: most tests read layouts and
    // states, and the software renderer is the slow part of a scenario. DrawPictures() gives
    // the tests that look at the picture a real one.
    screenSize = size;
    if (std::getenv("QM_SCREENSHOT_DIR"))
      DrawPictures();
    else
      render->SetDevice(std::make_unique<qm::NullRenderDevice>(size.width, size.height));
    sim = std::make_unique<qm::InputSimulator>(engine);
  }
  ~Screens() {
    qm::Localization::Default().SetLanguage("en");
    qm::Time::timeScale = 1;
  }

  // Builds the game scene and waits for the home screen.
  void Start() {
    std::vector<std::string> errors;
    const bool isLoaded = qm::Prefab::LoadSceneFile("scenes/game.json", errors);
    for (auto& e : errors) ADD_FAILURE() << e;
    ASSERT_TRUE(isLoaded);
    canvas = qm::GameObject::Find("Canvas")->GetComponent<qm::Canvas>();
    Seconds(2.0f);
    ASSERT_TRUE(Home::Instance && Home::Instance->gameObject->activeInHierarchy()) << "the home screen is up";
  }

  void Seconds(float s) {
    sim->StepSeconds(s);
    if (auto* null = dynamic_cast<qm::NullRenderDevice*>(render->device())) null->Reset();  // keeps no history
  }
  // Drawn from now on by the software renderer into an offscreen image, for Capture().
  void DrawPictures() { render->SetDevice(qm::SdlRenderDevice::Offscreen(screenSize.width, screenSize.height)); }

  qm::GameObject* Obj(const std::string& path) const {
    qm::GameObject* canvasObj = canvas->gameObject;
    qm::GameObject* o = canvasObj->FindChild(path);
    EXPECT_TRUE(o) << path;
    return o;
  }
  bool Shows(const std::string& path) const {
    qm::GameObject* o = Obj(path);
    return o && o->activeInHierarchy();
  }
  std::string TextOf(const std::string& path) const {
    qm::GameObject* o = Obj(path);
    auto* t = o ? o->GetComponent<qm::Text>() : nullptr;
    return t ? t->text : "<no text>";
  }

  // A finger press in the middle of a UI element, held for a frame, then lifted.
  void Tap(const std::string& path) {
    qm::GameObject* o = Obj(path);
    ASSERT_TRUE(o && o->activeInHierarchy()) << path << " is not on screen";
    qm::Vec2 c[4];
    o->GetComponent<qm::RectTransform>()->GetCanvasCorners(c);
    sim->Press(canvas->CanvasToScreen((c[0] + c[2]) * 0.5f), 1);
    sim->Step();
    sim->Release(1);
    sim->Step();
  }
  void Back() { sim->PressKey(qm::Key::Escape); }

  // Home → play: the first level is on screen behind the fade.
  void PlayFromHome() {
    Tap("Home/Center/Play");
    Seconds(3.5f);
  }
  NormalLevelMap* Mission() const {
    return dynamic_cast<NormalLevelMap*>(GameController::Instance->levelManager->selectedLevelMap.get());
  }

  void MaybeSave(const std::string& name) {
    if (const char* dir = std::getenv("QM_SCREENSHOT_DIR")) {
      EXPECT_TRUE(render->SaveScreenshot(std::string(dir) + "/" + name));
    }
  }

  TempStore store;
  qm::FakeClock clock{Morning()};
  FixtureAssets assets;
  qm::Engine engine;
  qm::RecordingServices recording;
  qm::RenderSystem* render = nullptr;
  ScreenSize screenSize;
  std::unique_ptr<qm::InputSimulator> sim;
  qm::Canvas* canvas = nullptr;
};

}  // namespace quill::test
