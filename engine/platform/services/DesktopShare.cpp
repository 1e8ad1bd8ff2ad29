#include "engine/platform/services/DesktopShare.h"

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/platform/services/WebUrl.h"

namespace qm {

bool DesktopShare::ShareText(const std::string& text) {
  if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_SetClipboardText(text.c_str()) == 0) return true;
  Log::Warn(std::string("share: no clipboard (") + SDL_GetError() + "): " + text);
  return false;
}

bool DesktopShare::OpenUrl(const std::string& url) {
  // The address may come from the remote configuration: only web pages are handed to the
  // system opener, never files or other schemes.
  if (!WebUrl::IsWebUrl(url)) {
    Log::Warn("share: refusing to open \"" + url + "\"");
    return false;
  }
  if (SDL_OpenURL(url.c_str()) == 0) return true;
  Log::Warn(std::string("share: cannot open ") + url + ": " + SDL_GetError());
  return false;
}

}  // namespace qm
