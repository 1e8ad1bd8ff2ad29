// Linked into every test program: tests never open a real window or sound device, whether run
// by ctest or by hand. A value already set in the environment wins.
#include <cstdlib>

namespace {
const bool headless = [] {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  return true;
}();
}  // namespace
