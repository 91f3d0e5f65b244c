// Starts the built snowfire program (no shell) with stderr into a file and
// reads back its exit status and its log lines. Start several and wait for
// them later to run games side by side.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/TempDir.h"

extern char** environ;

namespace snow::test {

struct ProgramResult {
  int status = -1;                 // exit status, -1 if it did not exit normally
  std::vector<std::string> lines;  // stderr, one entry a line
  std::vector<std::string> out;    // stdout, when the run kept it (outFile)
  std::vector<std::string> errors() const {
    std::vector<std::string> out;
    for (const auto& l : lines)
      if (l.rfind("error: ", 0) == 0) out.push_back(l);
    return out;
  }
  bool has(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
  bool anyContains(const std::string& part) const {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(part) != std::string::npos; });
  }
};

class ProgramProcess {
 public:
  // `errFile` receives stderr and `outFile` (if named) stdout; they must
  // stay until wait().
  ProgramProcess(const std::string& binary, const std::vector<std::string>& args, std::string errFile,
                 std::string outFile = {})
      : errFile_(std::move(errFile)), outFile_(std::move(outFile)) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, errFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 1, outFile_.empty() ? "/dev/null" : outFile_.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> all{binary};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, binary.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ProgramResult wait() {
    ProgramResult r;
    if (pid_ <= 0) return r;
    int wstatus = 0;
    ::waitpid(pid_, &wstatus, 0);
    pid_ = -1;
    r.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    std::ifstream in(errFile_);
    for (std::string line; std::getline(in, line);) r.lines.push_back(line);
    if (!outFile_.empty()) {
      std::ifstream outIn(outFile_);
      for (std::string line; std::getline(outIn, line);) r.out.push_back(line);
    }
    return r;
  }
  ~ProgramProcess() {
    if (pid_ > 0) wait();
  }

 private:
  std::string errFile_;
  std::string outFile_;
  pid_t pid_ = -1;
};

inline ProgramResult runProgramAndWait(const std::string& binary, const std::vector<std::string>& args,
                                       const TempDir& scratch, const std::string& errName = "stderr.txt") {
  return ProgramProcess(binary, args, scratch.file(errName)).wait();
}

// The same, keeping stdout as well (in `out`).
inline ProgramResult runProgramKeepingOutput(const std::string& binary, const std::vector<std::string>& args,
                                             const TempDir& scratch) {
  return ProgramProcess(binary, args, scratch.file("stderr.txt"), scratch.file("stdout.txt")).wait();
}

}  // namespace snow::test
