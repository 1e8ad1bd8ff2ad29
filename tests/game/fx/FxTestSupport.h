#pragma once
// A world for the effects, sound and camera tests: an engine, a store of the test's own and the
// shipped assets.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/reflect/Assets.h"
#include "engine/reflect/Prefab.h"
#include "engine/reflect/Resources.h"
#include "tests/game/GameTestSupport.h"

namespace quill::test {

struct FxWorld {
  FxWorld() {
    qm::Random::InitState(11);
    qm::Assets::SetRoot(QM_ASSETS_DIR);
    qm::Prefab::ClearFileCache();
    qm::Resources::UnloadAll();
  }
  // A shipped prefab under assets/, built live.
  qm::GameObject* Load(const std::string& path, qm::GameObject* parent = nullptr) {
    std::vector<std::string> errors;
    qm::GameObject* go = qm::Prefab::LoadFile(path, parent, errors);
    EXPECT_TRUE(go) << path << ": " << (errors.empty() ? "" : errors[0]);
    return go;
  }
  qm::RecordingAudioBackend& recorder() { return *engine.GetSystem<qm::AudioSystem>().recorder(); }
  // Frames of 1/60 s until `seconds` have passed.
  void Run(float seconds) { engine.RunSeconds(seconds); }

  TempStore store;
  qm::Engine engine;
};

}  // namespace quill::test
