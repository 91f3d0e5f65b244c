// The persistent store of integers by string key. Reads take a default;
// writes stay in memory until flush. SettingsStoreNull (SettingsStoreNull.h) is the null
// implementation; SettingsFile (engine/) keeps settings.json in the data
// folder.
#pragma once

#include <string>

namespace snow {

class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  virtual int getInt(const std::string& key, int defaultValue = 0) const = 0;
  virtual void setInt(const std::string& key, int value) = 0;
  virtual bool hasKey(const std::string& key) const = 0;
  // Makes every write so far durable. Returns false (and logs) on failure.
  virtual bool flush() = 0;
};

}  // namespace snow
