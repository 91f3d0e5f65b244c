// The settings store kept on disk: integers by string key in settings.json
// (one JSON object, key -> integer) inside the data folder.
//
// Flush is atomic and durable: the bytes go to a temporary file in the same
// folder, which is fsynced and renamed over settings.json, and then the
// folder itself is fsynced. A crash at any instant leaves the old or the new
// file, never a torn or empty one; a stray temporary file left by a crash is
// never read.
//
// A damaged or unreadable settings.json (not JSON, not an object, a value
// that is not an integer of int range, ...) is moved aside to
// settings.json.damaged-<UTC time>[-n] (an earlier moved-aside file is never
// replaced), reported with one error line naming both files, and the store
// starts from defaults. Until the damaged file has been moved aside, flush
// refuses to write over it.
//
// POSIX only (open/fsync/rename). One thread: the engine's main thread.
#pragma once

#include <map>
#include <string>

#include "platform/SettingsStore.h"

namespace snow {

class Log;

class SettingsFile : public SettingsStore {
 public:
  // Reads `folder`/settings.json. The folder must exist; a missing file
  // means defaults (first run) and is not an error.
  SettingsFile(std::string folder, Log& log);

  int getInt(const std::string& key, int defaultValue = 0) const override;
  void setInt(const std::string& key, int value) override;
  bool hasKey(const std::string& key) const override;
  bool flush() override;

  const std::string& path() const { return path_; }
  const std::string& folder() const { return folder_; }
  // Where the damaged file went at start-up; empty when nothing was damaged.
  const std::string& movedAsidePath() const { return movedAside_; }

  // Steps of a flush, in order. Tests make one of them fail to check that
  // the old file survives and that the failure is reported.
  enum class FlushStep { None, OpenTemp, Write, SyncTemp, Rename, SyncFolder };
  void injectFailure(FlushStep step) { injected_ = step; }

  // The exact bytes a flush writes for `values` (shared with the benchmark).
  static std::string serialize(const std::map<std::string, int>& values);
  static constexpr const char* kFileName = "settings.json";

 private:
  void load();
  // Moves the damaged file aside; returns false (and keeps it in place) if
  // it could not be moved.
  bool moveAside(std::string& target);
  bool fail(const std::string& what);

  std::string folder_;
  std::string path_;
  Log& log_;
  std::map<std::string, int> values_;
  std::string movedAside_;
  bool damagedInPlace_ = false;  // a damaged file that could not be moved yet
  FlushStep injected_ = FlushStep::None;
};

}  // namespace snow
