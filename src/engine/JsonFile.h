// The one way the program reads a JSON file it is given: scenes (the scene
// loader, --level's test mode), replays (--replay) and settings.json.
//
// A file is read only when it is a regular file (a FIFO or a device never
// hangs or floods the read: it is opened non-blocking and refused), and at
// most its cap plus one byte (enough to tell it is too large).
//
// The text is parsed strictly: one document and nothing after it (a NUL
// included), no key twice in one object, containers nested at most the
// caller's depth (checked as the parser opens them, before anything walks
// the tree), numbers within double range. Every parser exception is caught;
// messages quote hostile input only as a short excerpt.
//
// One thread; no state. Depends on nlohmann-json only.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace snow {

enum class FileRead { Ok, Missing, Unreadable, NotRegular, TooLarge };

// Reads `path` into `out`, at most `maxBytes`. On anything but Ok, `error`
// is a short phrase for "cannot read PATH: ..." ("not a regular file",
// "larger than N bytes", the system's reason).
FileRead readCappedFile(const std::string& path, size_t maxBytes, std::string& out, std::string& error);

enum class JsonProblem {
  None,
  Syntax,  // not JSON text (a NUL included), cut short, or something after the document
  Limit,   // too deep, a key twice, a number past double range, refused by the sink
};

// Called with each element of the top-level object's array `streamedKey` as
// soon as the element is complete; the element is then dropped, so a long
// list never sits in memory as a tree. Returns false with `error` set to
// stop the parse.
using JsonElementSink = std::function<bool(nlohmann::json& element, std::string& error)>;

struct JsonRules {
  int maxDepth = 64;  // open containers at once (the top object is 1)
  // A container that would pass maxDepth becomes one discarded value
  // (is_discarded()) instead of stopping the parse: a settings file's
  // nonsense value costs only its key.
  bool discardTooDeep = false;
  std::string streamedKey;
  JsonElementSink sink;
};

// Parses `text` into `out`. On failure returns the kind of problem with
// `error` set.
JsonProblem parseStrictJson(std::string_view text, const JsonRules& rules, nlohmann::json& out, std::string& error);

// At most `maxChars` of `text` for a message, control bytes as \xNN, with
// "..." and the full length when cut.
std::string excerpt(std::string_view text, size_t maxChars = 40);

}  // namespace snow
