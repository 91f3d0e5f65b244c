#include "engine/JsonFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

namespace snow {

using nlohmann::json;

FileRead readCappedFile(const std::string& path, size_t maxBytes, std::string& out, std::string& error) {
  // Non-blocking, so opening a FIFO returns at once; it is refused below.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    int err = errno;
    error = std::strerror(err);
    return err == ENOENT ? FileRead::Missing : FileRead::Unreadable;
  }
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    error = std::strerror(errno);
    return FileRead::Unreadable;
  }
  if (!S_ISREG(st.st_mode)) {
    error = S_ISDIR(st.st_mode) ? "not a regular file but a folder" : "not a regular file";
    return FileRead::NotRegular;
  }
  const std::string tooLarge = "larger than " + std::to_string(maxBytes) + " bytes";
  if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
    error = tooLarge;
    return FileRead::TooLarge;
  }
  std::string text;
  text.reserve(static_cast<size_t>(st.st_size));
  char buf[1 << 16];
  // The file may grow while it is read: never more than the cap and a byte.
  while (text.size() <= maxBytes) {
    size_t want = std::min(sizeof buf, maxBytes + 1 - text.size());
    ssize_t n = ::read(fd, buf, want);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = std::strerror(errno);
      return FileRead::Unreadable;
    }
    if (n == 0) break;
    text.append(buf, static_cast<size_t>(n));
  }
  if (text.size() > maxBytes) {
    error = tooLarge;
    return FileRead::TooLarge;
  }
  out = std::move(text);
  return FileRead::Ok;
}

std::string excerpt(std::string_view text, size_t maxChars) {
  size_t keep = text.size();
  if (keep > maxChars) {
    keep = maxChars;
    // Not in the middle of a UTF-8 sequence.
    while (keep > 0 && (static_cast<unsigned char>(text[keep]) & 0xC0) == 0x80) --keep;
  }
  std::string out;
  out.reserve(keep + 24);
  for (size_t i = 0; i < keep; ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  if (keep < text.size()) out += "... (" + std::to_string(text.size()) + " bytes)";
  return out;
}

namespace {

// The parser's message without its "[json.exception.parse_error.101] "
// label, the quoted token in it (the last bytes read, which may be a whole
// hostile string) shortened to an excerpt.
std::string parserMessage(const std::string& what) {
  std::string msg = what;
  if (!msg.empty() && msg[0] == '[') {
    size_t close = msg.find("] ");
    if (close != std::string::npos) msg = msg.substr(close + 2);
  }
  size_t open = msg.find('\'');
  size_t close = msg.rfind('\'');
  if (open != std::string::npos && close > open + 1)
    msg = msg.substr(0, open + 1) + excerpt(std::string_view(msg).substr(open + 1, close - open - 1)) +
          msg.substr(close);
  return msg;
}

// Builds the tree from the parser's events, refusing what the parser lets
// through: depth past the cap (before the container is made), a key twice.
class StrictBuilder {
 public:
  explicit StrictBuilder(const JsonRules& rules) : rules_(rules) {}

  bool null() { return skipping_ || put(json(nullptr)); }
  bool boolean(bool v) { return skipping_ || put(json(v)); }
  bool number_integer(json::number_integer_t v) { return skipping_ || put(json(v)); }
  bool number_unsigned(json::number_unsigned_t v) { return skipping_ || put(json(v)); }
  bool number_float(json::number_float_t v, const json::string_t&) { return skipping_ || put(json(v)); }
  bool string(json::string_t& v) { return skipping_ || put(json(std::move(v))); }
  bool binary(json::binary_t&) { return limit("binary data"); }  // never in JSON text
  bool start_object(std::size_t) { return open(json::object()); }
  bool start_array(std::size_t) {
    bool streamed = rules_.sink && !skipping_ && stack_.size() == 1 && stack_.back()->is_object() &&
                    key_ == rules_.streamedKey;
    if (!open(json::array())) return false;
    if (streamed) streamed_ = stack_.back();
    return true;
  }
  bool key(json::string_t& k) {
    if (skipping_) return true;
    if (stack_.back()->contains(k)) return limit("the key \"" + excerpt(k) + "\" appears twice in one object");
    key_ = std::move(k);
    return true;
  }
  bool end_object() { return close(); }
  bool end_array() { return close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
    // 1xx are syntax errors; 406 is a number past double range.
    problem_ = e.id >= 100 && e.id < 200 ? JsonProblem::Syntax : JsonProblem::Limit;
    error_ = parserMessage(e.what());
    return false;
  }

  json root;
  JsonProblem problem_ = JsonProblem::None;
  std::string error_;

 private:
  bool limit(std::string what) {
    problem_ = JsonProblem::Limit;
    error_ = std::move(what);
    return false;
  }
  json* insert(json&& v) {
    if (stack_.empty()) {
      root = std::move(v);
      return &root;
    }
    json& top = *stack_.back();
    if (top.is_array()) {
      top.push_back(std::move(v));
      return &top.back();
    }
    json& slot = top[key_];
    slot = std::move(v);
    return &slot;
  }
  bool open(json&& v) {
    if (skipping_ || static_cast<int>(stack_.size()) >= rules_.maxDepth) {
      if (!rules_.discardTooDeep)
        return limit("containers nest deeper than " + std::to_string(rules_.maxDepth) + " levels");
      ++skipping_;  // only counted from here on: nothing is built
      return true;
    }
    stack_.push_back(insert(std::move(v)));
    return true;
  }
  bool put(json&& v) {
    insert(std::move(v));
    return handOn();
  }
  bool close() {
    if (skipping_) return --skipping_ > 0 || put(json(json::value_t::discarded));
    if (stack_.back() == streamed_) streamed_ = nullptr;
    stack_.pop_back();
    return handOn();
  }
  // An element of the streamed list is complete: to the sink, then dropped.
  bool handOn() {
    if (!streamed_ || stack_.empty() || stack_.back() != streamed_ || streamed_->empty()) return true;
    std::string why;
    if (!rules_.sink(streamed_->back(), why)) {
      problem_ = JsonProblem::Limit;
      error_ = std::move(why);
      return false;
    }
    streamed_->clear();
    return true;
  }

  const JsonRules& rules_;
  std::vector<json*> stack_;
  long skipping_ = 0;  // open containers past the depth cap, when they are discarded
  json* streamed_ = nullptr;
  std::string key_;
};

}  // namespace

JsonProblem parseStrictJson(std::string_view text, const JsonRules& rules, json& out, std::string& error) {
  // No JSON text holds a NUL; a reader that stopped at one would let what
  // follows pass unseen.
  size_t nul = text.find('\0');
  if (nul != std::string_view::npos) {
    error = "a NUL byte at offset " + std::to_string(nul);
    return JsonProblem::Syntax;
  }
  StrictBuilder builder(rules);
  bool ok = false;
  try {
    ok = json::sax_parse(text.begin(), text.end(), &builder, json::input_format_t::json, /*strict=*/true);
  } catch (const json::exception& e) {
    builder.problem_ = JsonProblem::Syntax;
    builder.error_ = parserMessage(e.what());
  }
  if (!ok) {
    error = builder.error_.empty() ? "not valid JSON" : builder.error_;
    return builder.problem_ == JsonProblem::None ? JsonProblem::Syntax : builder.problem_;
  }
  out = std::move(builder.root);
  return JsonProblem::None;
}

}  // namespace snow
