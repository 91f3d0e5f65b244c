#include "engine/SettingsFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>

#include <nlohmann/json.hpp>

#include "platform/Log.h"

namespace snow {

namespace {

std::string errnoText(int err) { return std::strerror(err); }

// Why `text` is not a settings file, or empty if it is one.
std::string validate(const std::string& text, std::map<std::string, int>& out) {
  if (text.empty()) return "the file is empty";
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) return "not valid JSON";
  if (!doc.is_object()) return "not a JSON object of key -> integer";
  std::map<std::string, int> values;
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    const nlohmann::json& v = it.value();
    bool inRange = false;
    if (v.is_number_unsigned()) {
      inRange = v.get<unsigned long long>() <= static_cast<unsigned long long>(INT_MAX);
    } else if (v.is_number_integer()) {
      long long n = v.get<long long>();
      inRange = n >= INT_MIN && n <= INT_MAX;
    } else {
      return "key \"" + it.key() + "\" does not hold an integer";
    }
    if (!inRange) return "key \"" + it.key() + "\" holds a number out of integer range";
    values[it.key()] = v.get<int>();
  }
  out = std::move(values);
  return {};
}

// Reads the whole file; returns false with errno set on failure.
bool readAll(const std::string& path, std::string& out) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  std::string text;
  char buf[4096];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      ::close(fd);
      errno = err;
      return false;
    }
    if (n == 0) break;
    text.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  out = std::move(text);
  return true;
}

bool writeAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

bool syncFolder(const std::string& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::fsync(fd) == 0;
  int err = errno;
  ::close(fd);
  errno = err;
  return ok;
}

bool exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

// Renames without ever replacing `to`: renameat2(RENAME_NOREPLACE) where the
// file system has it, else a hard link (which fails if `to` exists) and an
// unlink of the old name.
bool renameNoReplace(const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
#endif
  if (::link(from.c_str(), to.c_str()) != 0) return false;
  return ::unlink(from.c_str()) == 0;
}

std::string utcStamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  ::gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
  return buf;
}

}  // namespace

SettingsFile::SettingsFile(std::string folder, Log& log) : folder_(std::move(folder)), log_(log) {
  while (folder_.size() > 1 && folder_.back() == '/') folder_.pop_back();
  path_ = folder_ + "/" + kFileName;
  load();
}

int SettingsFile::getInt(const std::string& key, int defaultValue) const {
  auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second;
}

void SettingsFile::setInt(const std::string& key, int value) { values_[key] = value; }

bool SettingsFile::hasKey(const std::string& key) const { return values_.count(key) != 0; }

void SettingsFile::load() {
  struct stat st;
  if (::stat(path_.c_str(), &st) != 0) {
    if (errno == ENOENT) return;  // first run: defaults
    damagedInPlace_ = true;
    log_.error("settings: cannot examine " + path_ + " (" + errnoText(errno) + "); starting from defaults");
    return;
  }
  std::string reason;
  std::string text;
  if (!S_ISREG(st.st_mode)) {
    reason = "not a regular file";
  } else if (!readAll(path_, text)) {
    reason = "unreadable: " + errnoText(errno);
  } else {
    reason = validate(text, values_);
  }
  if (reason.empty()) return;

  values_.clear();
  std::string target;
  if (moveAside(target)) {
    movedAside_ = target;
    log_.error("settings: " + path_ + " is damaged (" + reason + "); moved aside to " + target +
               "; starting from defaults");
  } else {
    damagedInPlace_ = true;
    log_.error("settings: " + path_ + " is damaged (" + reason + ") and could not be moved aside (" +
               errnoText(errno) + "); starting from defaults and not writing over it");
  }
}

bool SettingsFile::moveAside(std::string& target) {
  std::string base = path_ + ".damaged-" + utcStamp();
  for (int n = 0; n < 1000; ++n) {
    std::string candidate = n == 0 ? base : base + "-" + std::to_string(n);
    if (exists(candidate)) continue;
    if (renameNoReplace(path_, candidate)) {
      syncFolder(folder_);  // the move itself should survive a crash too
      target = candidate;
      return true;
    }
    if (errno != EEXIST) return false;
  }
  errno = EEXIST;
  return false;
}

bool SettingsFile::fail(const std::string& what) {
  log_.error("settings: flush of " + path_ + " failed: " + what);
  return false;
}

std::string SettingsFile::serialize(const std::map<std::string, int>& values) {
  nlohmann::json doc = nlohmann::json::object();
  for (const auto& [k, v] : values) doc[k] = v;
  return doc.dump(2) + "\n";
}

bool SettingsFile::flush() {
  if (damagedInPlace_) {
    // Never write over a damaged file that is still in place: try to move it
    // first, and refuse if that still fails.
    struct stat st;
    if (::lstat(path_.c_str(), &st) == 0) {
      std::string target;
      if (!moveAside(target))
        return fail("the damaged " + path_ + " is still in place and cannot be moved aside (" +
                                         errnoText(errno) + ")");
      movedAside_ = target;
      log_.info("settings: moved the damaged file aside to " + target);
    }
    damagedInPlace_ = false;
  }

  const std::string bytes = serialize(values_);
  const std::string temp = path_ + ".tmp";
  auto injected = [&](FlushStep s) {
    if (injected_ != s) return false;
    errno = EIO;
    return true;
  };

  // A fresh temporary file every time: whatever a crash (or anything else)
  // left under its name goes first, and the open neither follows a link nor
  // reuses an existing file, so the bytes can only land in this folder.
  if (::unlink(temp.c_str()) != 0 && errno != ENOENT)
    return fail("cannot remove the old " + temp + ": " + errnoText(errno));
  int fd = injected(FlushStep::OpenTemp)
               ? -1
               : ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return fail("cannot create " + temp + ": " + errnoText(errno));
  auto abandon = [&](const std::string& what) {
    int err = errno;
    ::close(fd);
    ::unlink(temp.c_str());
    return fail(what + ": " + errnoText(err));
  };
  if (injected(FlushStep::Write) || !writeAll(fd, bytes)) return abandon("cannot write " + temp);
  if (injected(FlushStep::SyncTemp) || ::fsync(fd) != 0) return abandon("cannot sync " + temp);
  if (::close(fd) != 0) {
    int err = errno;
    ::unlink(temp.c_str());
    return fail("cannot close " + temp + ": " + errnoText(err));
  }
  if (injected(FlushStep::Rename) || ::rename(temp.c_str(), path_.c_str()) != 0) {
    int err = errno;
    ::unlink(temp.c_str());
    return fail("cannot rename " + temp + " over " + path_ + ": " + errnoText(err));
  }
  // The new file is in place, but until the folder is synced the rename may
  // not survive a power loss: that is a failure to report, not a success.
  if (injected(FlushStep::SyncFolder) || !syncFolder(folder_))
    return fail("cannot sync the folder " + folder_ + ": " + errnoText(errno));
  return true;
}

}  // namespace snow
