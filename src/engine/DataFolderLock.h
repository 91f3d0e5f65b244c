// An advisory lock on the data folder, so that two games never share one
// settings file: the second one refuses to start (the program says that
// another game is running on the folder and exits) instead of racing the
// first one's saves.
//
// The lock is flock() on the file snowfire.lock inside the folder, held for
// the object's lifetime. The kernel drops it when the process ends, however
// it ends, so a crash never leaves the folder locked; the file itself stays
// (removing it would let a third process lock a different file of the same
// name). Two locks in one process conflict too, which is what the tests use.
#pragma once

#include <string>

namespace snow {

class DataFolderLock {
 public:
  DataFolderLock() = default;
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

  // Takes the lock on `folder` (which must exist) without waiting. On
  // failure returns false and sets `error` to a line that says why:
  // another game holds it, or the lock file cannot be opened.
  bool acquire(const std::string& folder, std::string& error);
  bool held() const { return fd_ >= 0; }
  void release();

  static constexpr const char* kFileName = "snowfire.lock";

 private:
  int fd_ = -1;
};

}  // namespace snow
