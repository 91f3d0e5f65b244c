// A settings flush against the same steps done bare on the same bytes:
// write a temporary file, fsync it, rename it over settings.json, fsync the
// folder.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/SettingsFile.h"
#include "platform/Log.h"

namespace snow {
namespace {

std::string makeFolder() {
  // A writable array, because mkdtemp replaces the X's in place; the returned string copies the
  // result before the array goes away.
  char tmpl[] = "/tmp/snowfire-bench-XXXXXX";
  return mkdtemp(tmpl);
}

void fill(SettingsFile& s) {
  for (const char* k : {"unlockedLevels", "rateUs", "car1", "car2", "car3", "privacy"}) s.setInt(k, 1);
}

void BM_SettingsFlush(benchmark::State& state) {
  std::string dir = makeFolder();
  Log log;
  SettingsFile settings(dir, log);
  fill(settings);
  for (auto _ : state)
    if (!settings.flush()) state.SkipWithError("flush failed");
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SettingsFlush)->Unit(benchmark::kMicrosecond);

void BM_BareFlushSteps(benchmark::State& state) {
  std::string dir = makeFolder();
  Log log;
  SettingsFile settings(dir, log);
  fill(settings);
  std::map<std::string, int> values;
  // Same keys and values as fill(), so both benchmarks store the same settings; change the two
  // lists together.
  for (const char* k : {"unlockedLevels", "rateUs", "car1", "car2", "car3", "privacy"}) values[k] = 1;
  // Serialized once, outside the timed loop, which leaves only the file system calls to measure.
  const std::string bytes = SettingsFile::serialize(values);
  const std::string path = dir + "/settings.json";
  // The temporary file sits in the target's own folder because rename can't cross file systems.
  // Each rename takes it away, so the next iteration creates it anew.
  const std::string temp = path + ".tmp";
  for (auto _ : state) {
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    // Catches a short write as well as the -1 of a failed one.
    if (::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) state.SkipWithError("write");
    ::fsync(fd);
    ::close(fd);
    ::rename(temp.c_str(), path.c_str());
    // Syncing the file covers its contents only; the renamed entry belongs to the folder, which
    // needs its own descriptor and fsync.
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ::fsync(dfd);
    ::close(dfd);
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_BareFlushSteps)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace snow
