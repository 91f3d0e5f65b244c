// The null settings store: integers by key in memory, flush counted. Used by
// tests and by runs that must not touch the player's data.
#pragma once

#include <map>
#include <string>

#include "platform/SettingsStore.h"

namespace snow {

class SettingsStoreNull : public SettingsStore {
 public:
  int getInt(const std::string& key, int defaultValue = 0) const override {
    auto it = values.find(key);
    return it == values.end() ? defaultValue : it->second;
  }
  void setInt(const std::string& key, int value) override { values[key] = value; }
  bool hasKey(const std::string& key) const override { return values.count(key) != 0; }
  bool flush() override {
    ++flushes;
    flushed = values;
    return true;
  }

  std::map<std::string, int> values;
  std::map<std::string, int> flushed;  // what the last flush made durable
  int flushes = 0;
};

}  // namespace snow
