// A fresh folder under the system's temp folder, removed with its contents
// when the test ends.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace snow::test {

class TempDir {
 public:
  TempDir() {
    // mkdtemp replaces the six X characters in place to make a unique name, so it needs a writable
    // copy that ends in a null byte; path_ is read back from that buffer.
    std::string tmpl = (std::filesystem::temp_directory_path() / "snowfire-test-XXXXXX").string();
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    if (!::mkdtemp(buf.data())) throw std::runtime_error("mkdtemp failed");
    path_ = buf.data();
  }
  ~TempDir() {
    // With an error_code, a failed removal is ignored instead of throwing out of the destructor,
    // which would end the process.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  // A copy would remove the same folder a second time, perhaps while the other object still uses
  // it.
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

  void write(const std::string& name, const std::string& bytes) const {
    // Creates the parent folders first, so a nested name such as "a/b.txt" works.
    std::filesystem::create_directories(std::filesystem::path(file(name)).parent_path());
    std::ofstream out(file(name), std::ios::binary | std::ios::trunc);
    out << bytes;
  }
  std::string read(const std::string& name) const {
    // A file that can't be opened reads as an empty string; use has() to tell the two apart.
    std::ifstream in(file(name), std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  bool has(const std::string& name) const { return std::filesystem::exists(file(name)); }
  // Names in the folder (not recursive), sorted.
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    // Directory order is unspecified, hence the sort below.
    for (const auto& e : std::filesystem::directory_iterator(path_)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }

 private:
  std::string path_;
};

}  // namespace snow::test
