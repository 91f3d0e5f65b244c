// The settings store kept on disk: integers by string key in settings.json
// (one JSON object, key -> integer) inside the data folder.
//
// Flush is atomic and durable: the bytes go to a temporary file in the same
// folder, which is fsynced and renamed over settings.json, and then the
// folder itself is fsynced. A crash at any instant leaves the old or the new
// file, never a torn or empty one. Each temporary name is this process's own
// (settings.json.tmp-<pid>-<n>, created exclusively), so nothing left in the
// folder and no other process can block or break a flush; temporaries of that
// naming left by a process that is gone are removed when the store opens.
//
// A failed flush changes nothing in memory: the next flush writes every value
// again, so a save that failed (full disk) is retried and progress in memory
// is never lowered.
//
// Damage, found when the store opens:
// - A file that is not a settings file at all (not JSON, not one object,
//   anything but whitespace after the object, a NUL byte, a key twice,
//   larger than kMaxFileBytes, not a regular file) is moved aside to
//   settings.json.damaged-<UTC time>[-n] (an earlier moved-aside file is never
//   replaced), reported with one error line naming both files, and the store
//   starts from defaults. Until it has been moved aside, flush refuses to
//   write over it.
// - A sound object with some bad values (a string, a fraction, a number out
//   of int range) keeps every valid key: the original bytes are copied aside
//   under the same naming, each bad key is reported with one error line
//   naming it, and settings.json is rewritten without the bad keys.
//
// POSIX only (open/fsync/rename). One thread: the engine's main thread. Two
// processes on one folder are kept apart by DataFolderLock, not by this class.
#pragma once

#include <cstddef>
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
  // Whether the last flush failed (until one succeeds): the windowed run
  // shows it on screen.
  bool saveFailed() const { return saveFailed_; }
  const std::string& folder() const { return folder_; }
  // Where the damaged file (or the copy of a file with bad values) went at
  // start-up; empty when nothing was damaged.
  const std::string& movedAsidePath() const { return movedAside_; }
  // True while a value set in memory has not reached the disk (nothing
  // flushed yet since it was set, or the last flush failed).
  bool unsaved() const { return unsaved_; }
  // Every stored value, as in memory.
  const std::map<std::string, int>& values() const { return values_; }

  // Steps of a flush, in order. Tests make one of them fail to check that
  // the old file survives and that the failure is reported.
  enum class FlushStep { None, OpenTemp, Write, SyncTemp, Rename, SyncFolder };
  void injectFailure(FlushStep step) { injected_ = step; }

  // The exact bytes a flush writes for `values` (shared with the benchmark).
  static std::string serialize(const std::map<std::string, int>& values);
  static constexpr const char* kFileName = "settings.json";
  // A real settings file holds a few dozen bytes; anything larger than this
  // is not one of ours and is treated as damage instead of being read and
  // rewritten on every flush.
  static constexpr size_t kMaxFileBytes = 1024 * 1024;
  // Prefix of every temporary name, ours and those of older versions
  // (settings.json.tmp).
  static std::string temporaryPrefix() { return std::string(kFileName) + ".tmp"; }

 private:
  void load();
  void removeStaleTemporaries();
  // Moves the damaged file aside; returns false (and keeps it in place) if
  // it could not be moved.
  bool moveAside(std::string& target);
  // Writes `bytes` as a new file under the damaged-file naming; returns
  // false with errno set if it could not.
  bool copyAside(const std::string& bytes, std::string& target);
  std::string nextTemporaryName();
  bool fail(const std::string& what);

  std::string folder_;
  std::string path_;
  Log& log_;
  std::map<std::string, int> values_;
  std::string movedAside_;
  bool damagedInPlace_ = false;  // a damaged file that could not be moved yet
  bool unsaved_ = false;
  bool saveFailed_ = false;
  unsigned temporaryCount_ = 0;
  FlushStep injected_ = FlushStep::None;
};

}  // namespace snow
