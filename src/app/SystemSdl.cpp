/*
 * Filters addresses by scheme and characters, then logs each accepted one and hands it to SDL
 * unless the run is headless.
 */
#include "app/SystemSdl.h"

#include <SDL.h>

#include "platform/Log.h"

namespace snow {

bool SystemSdl::isOpenableAddress(const std::string& address) {
  auto startsWith = [&](const char* prefix) { return address.rfind(prefix, 0) == 0; };
  if (!(startsWith("https://") || startsWith("http://") || startsWith("market://"))) return false;
  // Control characters and spaces have no place in a store link.
  for (unsigned char ch : address)
    if (ch <= 0x20 || ch == 0x7f) return false;
  return true;
}

void SystemSdl::openUrl(const std::string& address) {
  if (!isOpenableAddress(address)) {
    log_.error("system: refused to open " + address + " (only http, https and market addresses)");
    return;
  }
  log_.info("system: open " + address);
  if (headless_) return;
  if (SDL_OpenURL(address.c_str()) != 0) log_.error(std::string("system: cannot open the address: ") + SDL_GetError());
}

}  // namespace snow
