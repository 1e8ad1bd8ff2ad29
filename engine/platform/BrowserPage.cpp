#include "engine/platform/BrowserPage.h"

#include <emscripten.h>

#include "engine/store/KeyValueStore.h"

namespace qm {
namespace {

bool isDirty = false;

// Copies the in-memory files to IndexedDB unless a copy is still running; 0 when it did not
// start. Module.qmSavesCopied counts finished copies (the browser test waits on it).
EM_JS(int, StartSavesCopy, (), {
  if (Module.qmSavesCopying) return 0;
  Module.qmSavesCopying = true;
  FS.syncfs(false, function(err) {
    Module.qmSavesCopying = false;
    if (err) {
      console.error("saves: copy to IndexedDB failed: " + err);
      Module.qmSavesFailed = (Module.qmSavesFailed || 0) + 1;
      Module.qmSavesRetry = true;
    } else {
      Module.qmSavesCopied = (Module.qmSavesCopied || 0) + 1;
    }
  });
  return 1;
});

// True once after a copy failed: the next frame copies again.
EM_JS(int, TakeFailedCopy, (), {
  var failed = Module.qmSavesRetry ? 1 : 0;
  Module.qmSavesRetry = false;
  return failed;
});

}  // namespace

void BrowserPage::KeepSaves() {
  KeyValueStore::CommitListener = [] { isDirty = true; };
}

void BrowserPage::EndFrame() {
  // A commit during a running copy stays dirty and is copied by the next one.
  if (TakeFailedCopy()) isDirty = true;
  if (isDirty && StartSavesCopy()) isDirty = false;
}

}  // namespace qm
