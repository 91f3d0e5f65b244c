#include "platform/Log.h"

#include <algorithm>

namespace snow {

Log::~Log() {
  if (file_) std::fclose(file_);
}

bool Log::openFile(const std::string& path) {
  if (file_) std::fclose(file_);
  file_ = std::fopen(path.c_str(), "w");
  return file_ != nullptr;
}

void Log::info(std::string_view message) { write("info: ", message); }
void Log::error(std::string_view message) { write("error: ", message); }

void Log::write(std::string_view prefix, std::string_view message) {
  std::string line;
  line.reserve(prefix.size() + message.size());
  line.append(prefix).append(message);
  // One message a line: a message with line breaks (either kind) stays one
  // line, so no text can pass for a line of its own.
  std::replace(line.begin(), line.end(), '\n', ' ');
  std::replace(line.begin(), line.end(), '\r', ' ');
  std::lock_guard<std::mutex> lock(mutex_);
  if (toStderr_) std::fprintf(stderr, "%s\n", line.c_str());
  if (file_) {
    std::fprintf(file_, "%s\n", line.c_str());
    std::fflush(file_);
  }
  if (observer_) observer_(line);
  if (keepLines_) lines_.push_back(std::move(line));
}

size_t Log::count(std::string_view line) const {
  return static_cast<size_t>(std::count(lines_.begin(), lines_.end(), line));
}

}  // namespace snow
