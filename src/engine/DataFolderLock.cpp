/*
 * Holds an exclusive flock through one open descriptor, which doubles as the held state.
 */
#include "engine/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace snow {

DataFolderLock::~DataFolderLock() { release(); }

bool DataFolderLock::acquire(const std::string& folder, std::string& error) {
  // An old descriptor of this object would conflict with the new one on the same file. A failed
  // call therefore also leaves any earlier lock released.
  release();
  std::string path = folder + "/" + kFileName;
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = "cannot open the lock file " + path + ": " + std::strerror(errno);
    return false;
  }
  int rc;
  // A signal can interrupt the call, so only EINTR is retried.
  do {
    rc = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    // Saved first because close may overwrite errno.
    int err = errno;
    ::close(fd);
    if (err == EWOULDBLOCK)
      error = "another game is already running on the data folder " + folder + " (it holds " + path +
              "); close it first or pass another --data-dir";
    else
      error = "cannot lock " + path + ": " + std::strerror(err);
    return false;
  }
  fd_ = fd;
  return true;
}

void DataFolderLock::release() {
  if (fd_ < 0) return;
  ::close(fd_);  // closing the last descriptor drops the flock
  fd_ = -1;
}

}  // namespace snow
