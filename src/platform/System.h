// The operating system as the game sees it: open an address in the browser
// or store app, and quit. Addresses go to the platform's URL opener, never
// through a shell. SystemNull records the requests for headless runs.
#pragma once

#include <string>
#include <vector>

namespace snow {

class System {
 public:
  virtual ~System() = default;
  virtual void openUrl(const std::string& address) = 0;
  virtual void quit() = 0;
  virtual bool quitRequested() const = 0;
};

// Records requests; used headless and in tests.
class SystemNull : public System {
 public:
  void openUrl(const std::string& address) override { opened.push_back(address); }
  void quit() override { quitCalled = true; }
  bool quitRequested() const override { return quitCalled; }
  std::vector<std::string> opened;
  bool quitCalled = false;
};

}  // namespace snow
