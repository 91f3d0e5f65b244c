// libFuzzer target: any bytes as settings.json must load or be moved aside
// with one error line; never crash. A flush afterwards must write a file that
// loads back to the same values.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/SettingsFile.h"
#include "platform/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::filesystem::path dir = [] {
    char tmpl[] = "/tmp/snowfire-settings-fuzz-XXXXXX";
    return std::filesystem::path(mkdtemp(tmpl));
  }();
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
  if (again.getInt("unlockedLevels", -99) != settings.getInt("unlockedLevels", -98)) std::abort();
  return 0;
}
