// The system services of the real program: addresses go to SDL_OpenURL
// (the desktop's URL opener, never a shell), and quit raises a flag that the
// run loop reads at the top of the next frame. Headless runs have no
// desktop: there an address is only logged.
#pragma once

#include <string>

#include "platform/System.h"

namespace snow {

class Log;

class SystemSdl : public System {
 public:
  SystemSdl(Log& log, bool headless) : log_(log), headless_(headless) {}
  // Opens http(s) and market addresses only; anything else is refused and
  // logged, so content can never make the program open a local file or run
  // a handler of another scheme.
  void openUrl(const std::string& address) override;
  void quit() override { quitRequested_ = true; }
  bool quitRequested() const override { return quitRequested_; }

  static bool isOpenableAddress(const std::string& address);

 private:
  Log& log_;
  bool headless_;
  bool quitRequested_ = false;
};

}  // namespace snow
