// The null System: records the addresses asked for and the quit request
// instead of acting on them. Used headless and in tests.
#pragma once

#include <string>
#include <vector>

#include "platform/System.h"

namespace snow {

class SystemNull : public System {
 public:
  void openUrl(const std::string& address) override { opened.push_back(address); }
  void quit() override { quitCalled = true; }
  bool quitRequested() const override { return quitCalled; }
  std::vector<std::string> opened;
  bool quitCalled = false;
};

}  // namespace snow
