#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace quill {

// Starts one level straight from the command line ("--level Block/3"): it waits until the game
// scene's start-up loading screen has gone and the home screen is up, then starts the level the
// way the home screen's play button does (optionally at a chosen round of a normal-mode
// mission), and marks itself started once the level is set up.
class LevelStarter : public qm::Component {
 public:
  static constexpr const char* GameScene = "scenes/game.json";

  int mode = 0;
  int level = 1;
  int round = -1;  // -1: the round saved for the mission
  bool isStarted = false;  // the level has been set up

  void Start() override;

  // "Block/3" → mode 0, number 3. False with the reason when the text names no mode or no
  // level number of 1 or more.
  static bool ParseLevel(const std::string& text, int& mode, int& number, std::string& error);
  // Loads the game scene (unless a game controller is already there) and starts `level` on
  // it. False with the reasons when the level is not in the catalogue or its file is missing.
  static LevelStarter* Launch(const std::string& level, int round, std::vector<std::string>& errors);

 private:
  qm::Routine DoStart();
};

}  // namespace quill
