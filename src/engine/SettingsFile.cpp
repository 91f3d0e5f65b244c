#include "engine/SettingsFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/JsonFile.h"
#include "platform/Log.h"

namespace snow {

namespace {

// Settings are one flat object; a value nested deeper than this is kept as
// a discarded value (a bad key), so a hostile file builds no deep tree.
constexpr int kMaxJsonDepth = 64;

std::string errnoText(int err) { return std::strerror(err); }

// Why a value is not one the store keeps, or empty if it is an int.
std::string badValue(const nlohmann::json& v) {
  if (v.is_number_unsigned())
    return v.get<unsigned long long>() <= static_cast<unsigned long long>(INT_MAX)
               ? std::string()
               : "holds a number out of integer range";
  if (v.is_number_integer()) {
    long long n = v.get<long long>();
    return n >= INT_MIN && n <= INT_MAX ? std::string() : "holds a number out of integer range";
  }
  if (v.is_number_float()) {
    double d = v.get<double>();
    return d >= INT_MIN && d <= INT_MAX ? "holds a number with a fraction or an exponent, not an integer"
                                        : "holds a number out of integer range";
  }
  if (v.is_discarded()) return "holds values nested past any setting, not an integer";
  const char* kind = v.is_string()    ? "a string"
                     : v.is_boolean() ? "true or false"
                     : v.is_null()    ? "null"
                     : v.is_array()   ? "an array"
                                      : "an object";
  return std::string("holds ") + kind + ", not an integer";
}

// Why `text` is not a settings file at all, or empty if it is a JSON object
// (whose values `good` and `bad` then split into kept values and the reasons
// of the dropped ones).
std::string validate(const std::string& text, std::map<std::string, int>& good,
                     std::vector<std::pair<std::string, std::string>>& bad) {
  if (text.empty()) return "the file is empty";
  // Strict parse: anything but whitespace after the object, a NUL or a key
  // twice is not a settings file; a value nested past any use is a bad value.
  nlohmann::json doc;
  std::string why;
  JsonRules rules;
  rules.maxDepth = kMaxJsonDepth;
  rules.discardTooDeep = true;
  switch (parseStrictJson(text, rules, doc, why)) {
    case JsonProblem::None:
      break;
    case JsonProblem::Syntax:
      return why.rfind("a NUL", 0) == 0 ? why : "not valid JSON: " + why;
    case JsonProblem::Limit:
      return why;
  }
  if (!doc.is_object()) return "not a JSON object of key -> integer";
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    std::string why = badValue(it.value());
    if (why.empty())
      good[it.key()] = it.value().get<int>();
    else
      bad.emplace_back(it.key(), why);
  }
  return {};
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
#ifdef __EMSCRIPTEN__
  // A web page's file system has no hard links, and no other process can
  // reach it between the check and the rename.
  struct stat st;
  if (::lstat(to.c_str(), &st) == 0) {
    errno = EEXIST;
    return false;
  }
  return ::rename(from.c_str(), to.c_str()) == 0;
#else
  if (::link(from.c_str(), to.c_str()) != 0) return false;
  return ::unlink(from.c_str()) == 0;
#endif
}

std::string utcStamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  ::gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
  return buf;
}

// The pid in a temporary name of ours ("-<pid>-<n>" after the prefix), or
// 0 for the fixed name older versions used, or -1 if `suffix` is not ours.
long temporaryOwner(const std::string& suffix) {
  if (suffix.empty()) return 0;
  if (suffix.size() < 2 || suffix[0] != '-' || suffix[1] < '0' || suffix[1] > '9') return -1;
  char* end = nullptr;
  long pid = std::strtol(suffix.c_str() + 1, &end, 10);
  if (end == suffix.c_str() + 1 || *end != '-' || pid <= 0) return -1;
  const char* n = end + 1;
  if (!*n) return -1;
  for (const char* c = n; *c; ++c)
    if (*c < '0' || *c > '9') return -1;
  return pid;
}

}  // namespace

SettingsFile::SettingsFile(std::string folder, Log& log) : folder_(std::move(folder)), log_(log) {
  while (folder_.size() > 1 && folder_.back() == '/') folder_.pop_back();
  path_ = folder_ + "/" + kFileName;
  removeStaleTemporaries();
  load();
}

int SettingsFile::getInt(const std::string& key, int defaultValue) const {
  auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second;
}

void SettingsFile::setInt(const std::string& key, int value) {
  auto it = values_.find(key);
  if (it != values_.end() && it->second == value) return;
  values_[key] = value;
  unsaved_ = true;
}

bool SettingsFile::hasKey(const std::string& key) const { return values_.count(key) != 0; }

// A temporary file is stale when the process that made it is gone (or it
// is this process's own from an earlier store, or the fixed name of older
// versions). One of a live process is left alone: it may be renaming it
// right now. Only files and links go; a folder under such a name is not
// ours and never blocks a flush anyway.
void SettingsFile::removeStaleTemporaries() {
  DIR* d = ::opendir(folder_.c_str());
  if (!d) return;
  const std::string prefix = temporaryPrefix();
  std::vector<std::string> stale;
  while (dirent* e = ::readdir(d)) {
    std::string name = e->d_name;
    if (name.compare(0, prefix.size(), prefix) != 0) continue;
    long pid = temporaryOwner(name.substr(prefix.size()));
    if (pid < 0) continue;
    if (pid > 0 && pid != static_cast<long>(::getpid()) &&
        !(::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH))
      continue;
    std::string full = folder_ + "/" + name;
    struct stat st;
    if (::lstat(full.c_str(), &st) != 0 || !(S_ISREG(st.st_mode) || S_ISLNK(st.st_mode))) continue;
    stale.push_back(full);
  }
  ::closedir(d);
  for (const std::string& f : stale)
    if (::unlink(f.c_str()) == 0) log_.info("settings: removed the stale temporary file " + f);
}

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
  std::map<std::string, int> good;
  std::vector<std::pair<std::string, std::string>> bad;
  if (!S_ISREG(st.st_mode)) {
    reason = "not a regular file";
  } else {
    std::string why;
    FileRead read = readCappedFile(path_, kMaxFileBytes, text, why);
    if (read == FileRead::Ok)
      reason = validate(text, good, bad);
    else
      reason = read == FileRead::Missing || read == FileRead::Unreadable ? "unreadable: " + why : why;
  }

  if (!reason.empty()) {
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
    return;
  }

  values_ = std::move(good);
  if (bad.empty()) return;
  // Some values are bad: keep the others, keep the original bytes aside,
  // and write the file again without the bad keys so the next start reads
  // it cleanly.
  std::string target;
  std::string kept;
  if (copyAside(text, target)) {
    movedAside_ = target;
    kept = "the original is kept as " + target;
  } else {
    damagedInPlace_ = true;  // flush moves it aside first, or refuses
    kept = "the original could not be copied aside (" + errnoText(errno) + ") and is not written over";
  }
  for (const auto& [key, why] : bad)
    log_.error("settings: " + path_ + ": key \"" + key + "\" " + why + "; dropped it and kept the other keys (" +
               kept + ")");
  unsaved_ = true;
  flush();
}

std::string SettingsFile::nextTemporaryName() {
  return temporaryPrefix() + "-" + std::to_string(::getpid()) + "-" + std::to_string(temporaryCount_++);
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

bool SettingsFile::copyAside(const std::string& bytes, std::string& target) {
  std::string base = path_ + ".damaged-" + utcStamp();
  for (int n = 0; n < 1000; ++n) {
    std::string candidate = n == 0 ? base : base + "-" + std::to_string(n);
    int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return false;
    }
    bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
    int err = errno;
    if (::close(fd) != 0 && ok) {
      ok = false;
      err = errno;
    }
    if (!ok) {
      ::unlink(candidate.c_str());
      errno = err;
      return false;
    }
    syncFolder(folder_);
    target = candidate;
    return true;
  }
  errno = EEXIST;
  return false;
}

bool SettingsFile::fail(const std::string& what) {
  log_.error("settings: flush of " + path_ + " failed: " + what);
  saveFailed_ = true;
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
  auto injected = [&](FlushStep s) {
    if (injected_ != s) return false;
    errno = EIO;
    return true;
  };

  // A fresh temporary file of this process's own name: the open neither
  // follows a link nor reuses an existing file, so the bytes can only land
  // in this folder; a name taken by anything else is skipped.
  std::string temp;
  int fd = -1;
  if (injected(FlushStep::OpenTemp)) {
    temp = folder_ + "/" + nextTemporaryName();
  } else {
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
      temp = folder_ + "/" + nextTemporaryName();
      fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
      if (fd < 0 && errno != EEXIST) break;
    }
  }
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
  unsaved_ = false;
  saveFailed_ = false;
  return true;
}

}  // namespace snow
