#pragma once
#include <optional>
#include <string>
#include <vector>

namespace qm {

// Command line of the game:
//   quillmoor [--headless] [--frames N] [--scene FILE] [--level Mode/N] [--screenshot OUT.png]
//             [--replay FILE] [--data-dir DIR] [--seed N] [--size WxH] [--monkey SECONDS]
struct AppOptions {
  bool headless = false;
  int frames = -1;  // -1: until quit
  std::string scene;
  std::string level;
  std::string screenshot;
  std::string replay;
  std::optional<std::string> dataDir;
  unsigned seed = 1;
  int monkey = 0;  // seconds of random play (headless); 0: none
  int width = 540, height = 960;  // the window, or the headless screen, in pixels
  bool help = false;

  // Fills `error` and returns false on an unknown option or a missing/bad value.
  static bool Parse(const std::vector<std::string>& args, AppOptions& out, std::string& error);
  static const char* Usage();
};

}  // namespace qm
