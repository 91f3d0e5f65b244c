// A small tmpfs mounted on a test's folder, for faults only a real file
// system shows (a full disk). The mount lives in a private mount namespace
// of the test process (and of the programs it starts), so nothing is seen
// outside and the kernel drops it with the process. Needs root or
// unprivileged user namespaces; otherwise mounted() is false and whyNot()
// says why, for the test to skip with.
#pragma once

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>

namespace snow::test {

class SmallTmpfs {
 public:
  SmallTmpfs(const std::string& dir, size_t bytes) : dir_(dir) {
    if (!enterPrivateNamespace(whyNot_)) return;
    std::string opts = "size=" + std::to_string(bytes) + ",mode=0755";
    if (::mount("tmpfs", dir.c_str(), "tmpfs", 0, opts.c_str()) != 0) {
      whyNot_ = std::string("cannot mount a tmpfs: ") + std::strerror(errno);
      return;
    }
    mounted_ = true;
  }
  ~SmallTmpfs() {
    if (mounted_) ::umount2(dir_.c_str(), MNT_DETACH);
  }
  SmallTmpfs(const SmallTmpfs&) = delete;
  SmallTmpfs& operator=(const SmallTmpfs&) = delete;

  bool mounted() const { return mounted_; }
  const std::string& whyNot() const { return whyNot_; }

  // Writes `name` until the file system is full; returns the bytes written.
  size_t fill(const std::string& name) const {
    int fd = ::open((dir_ + "/" + name).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return 0;
    char block[4096] = {};
    size_t total = 0;
    for (;;) {
      ssize_t n = ::write(fd, block, sizeof block);
      if (n <= 0) break;
      total += static_cast<size_t>(n);
    }
    // Single bytes into the last partial page.
    while (::write(fd, block, 1) == 1) ++total;
    ::close(fd);
    return total;
  }

 private:
  static bool writeFile(const char* path, const std::string& text) {
    std::ofstream out(path);
    out << text;
    return static_cast<bool>(out.flush());
  }
  static bool enterPrivateNamespace(std::string& whyNot) {
    static int state = 0;  // 0 not tried, 1 in one, -1 failed
    static std::string reason;
    if (state == 0) {
      uid_t uid = ::geteuid();
      gid_t gid = ::getegid();
      if (::unshare(CLONE_NEWNS) != 0) {
        // Not root: a user namespace of our own may still mount.
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
          reason = std::string("no private mount namespace (not root, no user namespaces): ") + std::strerror(errno);
          state = -1;
        } else {
          writeFile("/proc/self/setgroups", "deny");
          writeFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1");
          writeFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
        }
      }
      if (state == 0) {
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
          reason = std::string("cannot make the mounts private: ") + std::strerror(errno);
          state = -1;
        } else {
          state = 1;
        }
      }
    }
    whyNot = reason;
    return state == 1;
  }

  std::string dir_;
  bool mounted_ = false;
  std::string whyNot_;
};

}  // namespace snow::test
