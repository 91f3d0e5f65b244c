// The debug log: one message a line, "info: " or "error: " in front. The
// engine's log writes to stderr and to the --log file; tests read back the
// lines it keeps.
#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace snow {

class Log {
 public:
  Log() = default;
  ~Log();
  Log(const Log&) = delete;
  Log& operator=(const Log&) = delete;

  void info(std::string_view message);
  void error(std::string_view message);

  // Sinks. stderr is on by default; tests turn it off and keep lines.
  void setStderr(bool on) { toStderr_ = on; }
  // Opens (truncates) a log file; returns false if it cannot be opened.
  bool openFile(const std::string& path);
  void setKeepLines(bool keep) { keepLines_ = keep; }
  // Sees every line as written, prefix included (the run recorder); unset: none.
  void setObserver(std::function<void(const std::string& line)> observer) { observer_ = std::move(observer); }
  // Lines as written, with their prefix ("info: DP Complete").
  const std::vector<std::string>& lines() const { return lines_; }
  void clearLines() { lines_.clear(); }
  // Number of kept lines equal to `line` (prefix included).
  size_t count(std::string_view line) const;
  bool contains(std::string_view line) const { return count(line) > 0; }

 private:
  void write(std::string_view prefix, std::string_view message);
  bool toStderr_ = true;
  bool keepLines_ = false;
  std::FILE* file_ = nullptr;
  std::vector<std::string> lines_;
  std::function<void(const std::string&)> observer_;
  std::mutex mutex_;
};

}  // namespace snow
