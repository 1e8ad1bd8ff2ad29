#include "app/App.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/reflect/Assets.h"
#include "engine/reflect/Prefab.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderDevice.h"
#include "engine/render/Window.h"
#include "engine/audio/AudioSystem.h"
#include "engine/platform/services/Services.h"
#include "engine/store/KeyValueStore.h"
#ifdef __EMSCRIPTEN__
#include "engine/platform/BrowserPage.h"
#include "engine/platform/services/TaskThread.h"
#endif

namespace qm {

namespace {
// The game itself; the physics and liquid sandbox stays reachable with --scene scenes/sandbox.json.
// The game starts on its loading scene, which brings up the game scene with a progress bar.
const char* kDefaultScene = "scenes/loading.json";
constexpr int kHeadlessFrames = 600;
constexpr float kHeadlessDelta = 1.0f / 60.0f;
}  // namespace

App::App(AppOptions options) : opt(std::move(options)) {}

App::~App() {
  // The engine (and with it the render device) goes before the window it draws into.
  engine.reset();
  window.reset();
  if (sdlVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool App::OpenWindow() {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Log::Warn(std::string("no display (") + SDL_GetError() + "): running headless");
    return false;
  }
  sdlVideo = true;
  window = Window::Open("Quillmoor", opt.width, opt.height);
  if (!window) {
    Log::Warn("running headless");
    return false;
  }
  auto device = window->CreateDevice(true);
  if (!device) {
    window.reset();
    Log::Warn("running headless");
    return false;
  }
  Log::Info("window renderer: " + device->name() + (device->isVsynced() ? " (vsync)" : ""));
  render->SetDevice(std::move(device));
  UpdateWindowScale();
  return true;
}

void App::UpdateWindowScale() {
  int w = 0, h = 0, pw = 0, ph = 0;
  window->Size(w, h);
  window->DrawableSize(pw, ph);
  if (w > 0 && h > 0) Input::SetWindowScale(static_cast<float>(pw) / static_cast<float>(w), static_cast<float>(ph) / static_cast<float>(h));
}

bool App::LoadContent() {
  std::vector<std::string> errors;
  if (!opt.level.empty()) {
    if (!levelLoader) {
      Log::Error("--level " + opt.level + ": no level loader is registered yet");
      return false;
    }
    if (!levelLoader(opt.level, errors)) {
      for (auto& e : errors) Log::Error(e);
      return false;
    }
    return true;
  }
  std::string scene = opt.scene.empty() ? kDefaultScene : opt.scene;
  if (!Prefab::LoadSceneFile(scene, errors)) {
    for (auto& e : errors) Log::Error(e);
    return false;
  }
  return true;
}

int App::Run() {
  // Said once, so that a game missing its art or levels shows which copy it was looking in.
  Log::Info("assets from " + Assets::Root() + " (build-made art and sounds from " + Assets::GeneratedRoot() + ")");
  StartEngine();
  Random::InitState(opt.seed);
  if (opt.dataDir) KeyValueStore::SetDefault(KeyValueStore::ResolveDataDir(opt.dataDir) + "/" + KeyValueStore::FileName);

  bool windowed = !opt.headless && opt.monkey == 0 && OpenWindow();
  if (windowed) {
    // A played game talks to the desktop services and the sound card; headless runs keep the
    // recording ones, so tests and replays never reach the network.
    DesktopServiceSettings services;
    services.dataDir = KeyValueStore::ResolveDataDir(opt.dataDir);
#ifdef __EMSCRIPTEN__
    Services::InstallBrowser(services);
    BrowserPage::KeepSaves();
#else
    Services::InstallDesktop(services);
#endif
    engine->GetSystem<AudioSystem>().OpenDevice();
  }
  if (!windowed) {
    auto device = SdlRenderDevice::Offscreen(opt.width, opt.height);
    if (!device) return 1;
    render->SetDevice(std::move(device));
  }
  if (!opt.replay.empty()) {
    bool ok = RunReplay(windowed);
    return Finish() && ok ? 0 : 1;
  }
  if (opt.monkey > 0) {
    bool ok = RunMonkey();
    return Finish() && ok ? 0 : 1;
  }
  if (!LoadContent()) return 1;
#ifdef __EMSCRIPTEN__
  if (windowed) {
    RunInBrowser();
    return 0;
  }
#endif
  if (windowed) RunWindowed(opt.frames);
  else RunHeadless(opt.frames < 0 ? kHeadlessFrames : opt.frames);
  return Finish() ? 0 : 1;
}

void App::StartEngine() {
  // The old engine goes first: while it tears its scenes down it must still be the current one.
  engine.reset();
  engine = std::make_unique<Engine>();
  engine->GetSystem<InputSystem>();
  render = &engine->GetSystem<RenderSystem>();
}

bool App::RunMonkey() {
  // With --scene or --level the monkey keeps to what was asked for.
  const bool isWholeGame = opt.scene.empty() && opt.level.empty();
  Monkey monkey(opt.seed, isWholeGame ? monkeyRounds : std::vector<Monkey::Round>{}, monkeyRoundStarter);
  for (;;) {
    if (!LoadContent()) return false;
    const Monkey::Outcome outcome = monkey.Run(*engine, opt.monkey, [&] { render->device()->Present(); });
    if (outcome != Monkey::Outcome::Quit) return outcome == Monkey::Outcome::Done;
    // The game closed itself from its quit panel; a player would open it again, progress kept.
    engine->SendApplicationQuit();
    StartEngine();
    auto device = SdlRenderDevice::Offscreen(opt.width, opt.height);
    if (!device) return false;
    render->SetDevice(std::move(device));
  }
}

void App::RunHeadless(int frames) {
  for (int i = 0; i < frames && !engine->IsQuitRequested(); ++i) {
    engine->Frame(kHeadlessDelta);
    render->device()->Present();
  }
  Log::Info("ran '" + engine->activeScene().name + "' headless for " + std::to_string(Time::frameCount) + " frames (" +
            std::to_string(Time::time) + " s of game time)");
}

void App::RunWindowed(int frames) {
  Uint64 freq = SDL_GetPerformanceFrequency();
  Uint64 last = SDL_GetPerformanceCounter();
  auto* sdlDevice = static_cast<SdlRenderDevice*>(render->device());
  for (int i = 0; frames < 0 || i < frames; ++i) {
    if (!PumpEvents() || engine->IsQuitRequested()) break;
    if (isPaused) {
      // Minimised: nothing to show, so wait for the window to come back instead of spinning.
      SDL_WaitEventTimeout(nullptr, 100);
      last = SDL_GetPerformanceCounter();
      --i;
      continue;
    }
    Uint64 now = SDL_GetPerformanceCounter();
    float dt = static_cast<float>(static_cast<double>(now - last) / static_cast<double>(freq));
    last = now;
    engine->Frame(dt);
    render->device()->Present();
    if (!sdlDevice->isVsynced() && Time::targetFrameRate > 0) {
      double target = 1.0 / Time::targetFrameRate;
      double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / static_cast<double>(freq);
      if (spent < target) SDL_Delay(static_cast<Uint32>((target - spent) * 1000.0));
    }
  }
}

#ifdef __EMSCRIPTEN__
void App::RunInBrowser() {
  lastCounter = SDL_GetPerformanceCounter();
  // Never returns: the page's frame callback takes over, and this App lives as long as the page.
  emscripten_set_main_loop_arg(&App::BrowserFrame, this, 0, 1);
}

void App::BrowserFrame(void* app) { static_cast<App*>(app)->StepBrowser(); }

void App::StepBrowser() {
  if (!PumpEvents() || engine->IsQuitRequested()) {
    Finish();
    emscripten_cancel_main_loop();
    return;
  }
  Uint64 now = SDL_GetPerformanceCounter();
  float dt = static_cast<float>(static_cast<double>(now - lastCounter) / static_cast<double>(SDL_GetPerformanceFrequency()));
  lastCounter = now;
  if (isPaused) return;
  engine->Frame(dt);
  render->device()->Present();
  // The services' workers and the saves' copy to lasting storage run here, between frames.
  TaskThread::RunDue();
  BrowserPage::EndFrame();
}
#endif

// A replay always runs fixed 1/60 s frames so that it plays exactly as in the checker; in a
// window each frame is also shown, at the speed it would be played.
bool App::RunReplay(bool windowed) {
  if (!replayRunner) {
    Log::Error("--replay " + opt.replay + ": no replay player is registered");
    return false;
  }
  auto afterFrame = [&](int roundFrame) {
    // --frames cuts the replay short, counted from the round's set-up: a look at the round
    // part of the way through.
    if (opt.frames >= 0 && roundFrame >= opt.frames) return false;
    if (!windowed) {
      render->device()->Present();
      return true;
    }
    Uint64 start = SDL_GetPerformanceCounter();
    if (!PumpEvents() || engine->IsQuitRequested()) return false;
    render->device()->Present();
    PaceFrame(start);
    return true;
  };
  std::string report;
  bool ok = replayRunner(opt.replay, *engine, afterFrame, report);
  std::printf("%s\n", report.c_str());
  std::fflush(stdout);
  return ok;
}

void App::PaceFrame(unsigned long long start) {
  auto* sdlDevice = static_cast<SdlRenderDevice*>(render->device());
  if (sdlDevice->isVsynced()) return;
  double spent = static_cast<double>(SDL_GetPerformanceCounter() - start) / static_cast<double>(SDL_GetPerformanceFrequency());
  if (spent < kHeadlessDelta) SDL_Delay(static_cast<Uint32>((kHeadlessDelta - spent) * 1000.0));
}

bool App::PumpEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        engine->Quit();
        return false;
      case SDL_APP_WILLENTERBACKGROUND:
        SetPaused(true);
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        SetPaused(false);
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_FOCUS_GAINED: engine->SendApplicationFocus(true); break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            Input::ReleaseAll();
            engine->SendApplicationFocus(false);
            break;
          case SDL_WINDOWEVENT_MINIMIZED: SetPaused(true); break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_MAXIMIZED: SetPaused(false); break;
          case SDL_WINDOWEVENT_SIZE_CHANGED: UpdateWindowScale(); break;
          case SDL_WINDOWEVENT_CLOSE:
            engine->Quit();
            return false;
          default: break;
        }
        break;
      default:
        Input::HandleSdlEvent(e);
        break;
    }
  }
  return true;
}

void App::SetPaused(bool paused) {
  if (paused == isPaused) return;
  isPaused = paused;
  engine->SendApplicationPause(paused);
}

bool App::Finish() {
  bool ok = true;
  if (!opt.screenshot.empty()) {
    // A presented window frame cannot be read back, so the final state is drawn once more:
    // drawing changes nothing, so this is the frame that was shown.
    render->Render();
    ok = render->SaveScreenshot(opt.screenshot);
    if (ok) Log::Info("screenshot written to " + opt.screenshot);
  }
  engine->SendApplicationQuit();
  return ok;
}

}  // namespace qm
