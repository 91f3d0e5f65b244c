// libFuzzer target: any bytes as settings.json must load (keeping its valid
// keys) or be moved aside with one error line; never crash. A flush
// afterwards must write a file that loads back to the same values. The
// scratch folder is this process's own and goes when the process exits.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/SettingsFile.h"
#include "platform/Log.h"

namespace {

// Made on the first input and removed at exit. Held by a pointer that is
// never freed, so the exit handler cannot see it destroyed first.
const std::filesystem::path& scratch() {
  static const std::filesystem::path* dir = [] {
    std::string tmpl = (std::filesystem::temp_directory_path() / "snowfire-settings-fuzz-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) std::abort();
    auto* made = new std::filesystem::path(tmpl);
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(scratch(), ec);
    });
    return made;
  }();
  return *dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::filesystem::path& dir = scratch();
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  {
    std::ofstream out(dir / snow::SettingsFile::kFileName, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  snow::Log log;
  log.setStderr(false);
  snow::SettingsFile settings(dir.string(), log);
  settings.setInt("unlockedLevels", settings.getInt("unlockedLevels", 1));
  if (!settings.flush()) std::abort();
  snow::SettingsFile again(dir.string(), log);
  for (const char* key : {"unlockedLevels", "rateUs", "car1", "car2", "car3", "privacy"})
    if (again.hasKey(key) != settings.hasKey(key) || again.getInt(key) != settings.getInt(key)) std::abort();
  if (!again.movedAsidePath().empty()) std::abort();  // what a flush wrote is never damaged
  return 0;
}
