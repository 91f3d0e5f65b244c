// The operating system as the game sees it: open an address in the browser
// or store app, and quit. Addresses go to the platform's URL opener, never
// through a shell. SystemNull (SystemNull.h) records the requests for headless
// runs.
#pragma once

#include <string>

namespace snow {

class System {
 public:
  virtual ~System() = default;
  virtual void openUrl(const std::string& address) = 0;
  virtual void quit() = 0;
  virtual bool quitRequested() const = 0;
};

}  // namespace snow
