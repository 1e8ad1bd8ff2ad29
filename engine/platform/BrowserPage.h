#pragma once

namespace qm {

// What the browser build does between frames. A page keeps its files in memory; the saves'
// folder is an IndexedDB mirror (mounted and read back by the page before the game starts),
// so every committed write of the store is copied there, once per frame at most.
class BrowserPage {
 public:
  // Starts watching the store's commits.
  static void KeepSaves();
  // End of a frame: starts the copy when something was committed since the last one.
  static void EndFrame();
};

}  // namespace qm
