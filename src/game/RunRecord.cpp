/*
 * Records a run frame by frame, writes it as JSON text, reads it back under strict checks and
 * plays it again to find where it first differs. RunRecorder listens to the log and to button
 * presses; its beforeFrame and afterFrame must bracket Engine::frame, since they decide whether an
 * event belongs before or during a frame, and finish closes the record. RunReplayer is driven by
 * step until it returns false, then finishFrames, then compare. Both take over the log's observer
 * and drop the same lines, so the two logs can be matched by position.
 */
#include "game/RunRecord.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cstring>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "ads/TestAdPlatform.h"
#include "engine/Engine.h"
#include "engine/JsonFile.h"
#include "engine/SettingsFile.h"
#include "game/FocusPause.h"
#include "physics/PhysicsBullet.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"

namespace snow {

using nlohmann::json;

namespace {

// The top-level key that holds the version number; readRunRecord takes an object without it as no
// replay.
constexpr const char* kMagic = "snowfire replay";
// The recorder cuts the first six characters, "info: ", from such a line, because Log::info puts
// them back when the line is said again.
constexpr const char* kBotPrefix = "info: autoplay: ";
// A record nests at most five deep (frames, a frame, its input, the axes);
// the cap leaves room and stops a hostile file before any tree is built.
constexpr int kMaxJsonDepth = 8;
// Longest log line or button path a message quotes from the file.
constexpr size_t kMaxQuoted = 200;

// --- input state as JSON ---

json keysToJson(const std::set<Key>& keys) {
  json a = json::array();
  for (Key k : keys) a.push_back(keyName(k));
  return a;
}

json padToJson(const std::set<PadButton>& buttons) {
  json a = json::array();
  for (PadButton b : buttons) a.push_back(padButtonName(b));
  return a;
}

// Empty parts are left out, and stateFrom starts from a default State, so a missing field reads
// back as empty. A state at rest becomes {}, which is not the same as a frame without "in": that
// one keeps the state before it.
json stateToJson(const Input::State& s) {
  json j = json::object();
  if (!s.axes.empty()) j["axes"] = s.axes;
  if (!s.held.empty()) j["held"] = s.held;
  if (!s.keys.empty()) j["keys"] = keysToJson(s.keys);
  if (!s.keysPressed.empty()) j["keysPressed"] = keysToJson(s.keysPressed);
  if (!s.keysReleased.empty()) j["keysReleased"] = keysToJson(s.keysReleased);
  if (!s.pad.empty()) j["pad"] = padToJson(s.pad);
  if (!s.padPressed.empty()) j["padPressed"] = padToJson(s.padPressed);
  if (!s.padReleased.empty()) j["padReleased"] = padToJson(s.padReleased);
  if (!s.mouseButtons.empty()) j["mouse"] = s.mouseButtons;
  if (s.backReleased) j["back"] = true;
  return j;
}

// Reading throws this with a sentence naming the place.
struct Bad {
  // The finished "place: reason" sentence, handed on unchanged as the reader's error.
  std::string what;
};

// Being noreturn, it lets a check stand as a plain if: the code after it may rely on the value
// being good.
[[noreturn]] void bad(const std::string& where, const std::string& what) { throw Bad{where + ": " + what}; }

// A value from the file as a message may quote it: a short excerpt of a
// text, a number as it reads, else its kind.
std::string quoted(const json& v) {
  if (v.is_string()) return "\"" + excerpt(v.get_ref<const std::string&>()) + "\"";
  if (v.is_number() || v.is_boolean() || v.is_null()) return v.dump();
  return v.is_array() ? "a list" : "an object";
}

// For fields a record must have; optional ones are tested with contains instead. The result points
// into `o`, so `o` must outlive it.
const json& member(const json& o, const char* name, const std::string& where) {
  auto it = o.find(name);
  if (it == o.end()) bad(where, std::string("field ") + name + " is missing");
  return *it;
}

// A whole number from `lo` to `hi`, or nullopt: the range is checked on the
// number as written, before it is narrowed (4294967297 is no level 1).
std::optional<long long> wholeIn(const json& v, long long lo, long long hi) {
  // Unsigned comes first because is_number_integer is true for unsigned values too, and there
  // 18446744073709551615 would be read as -1 and pass a range starting at INT_MIN. `hi` must not
  // be negative, or its cast would let large numbers through.
  if (v.is_number_unsigned()) {
    auto n = v.get<unsigned long long>();
    if (n > static_cast<unsigned long long>(hi)) return std::nullopt;
    return static_cast<long long>(n) >= lo ? std::optional<long long>(static_cast<long long>(n)) : std::nullopt;
  }
  if (v.is_number_integer()) {
    auto n = v.get<long long>();
    return n >= lo && n <= hi ? std::optional<long long>(n) : std::nullopt;
  }
  // Numbers written with a fraction or exponent end here as well, so 1.0 is not accepted for 1.
  return std::nullopt;
}

// Reads both "axes" and "held". The range test is written as !(x <= FLT_MAX) rather than x >
// FLT_MAX, so a value that compares false with everything is refused too.
std::map<std::string, float, std::less<>> axesFrom(const json& j, const std::string& where) {
  if (!j.is_object()) bad(where, "expected an object of axis values");
  std::map<std::string, float, std::less<>> out;
  for (auto it = j.begin(); it != j.end(); ++it) {
    // Within float range: a larger value would become inf, be written back
    // as null and make the record unreadable.
    if (!it.value().is_number() || !(std::fabs(it.value().get<double>()) <= FLT_MAX))
      bad(where + "." + excerpt(it.key()), "expected a number within float range");
    out[it.key()] = it.value().get<float>();
  }
  return out;
}

// `fromName` fills its second argument and returns false for a name it does not know. A name
// listed twice enters the set once.
template <class T, class FromName>
std::set<T> namesFrom(const json& j, const std::string& where, FromName fromName) {
  if (!j.is_array()) bad(where, "expected a list of names");
  std::set<T> out;
  for (const json& n : j) {
    T v;
    if (!n.is_string() || !fromName(n.get<std::string>(), v)) bad(where, "unknown name " + quoted(n));
    out.insert(v);
  }
  return out;
}

Input::State stateFrom(const json& j, const std::string& where) {
  if (!j.is_object()) bad(where, "expected an object");
  Input::State s;
  // A field that is absent leaves its set empty, matching what stateToJson leaves out.
  auto keys = [&](const char* name, std::set<Key>& out) {
    if (j.contains(name)) out = namesFrom<Key>(j[name], where + "." + name, keyFromName);
  };
  auto pads = [&](const char* name, std::set<PadButton>& out) {
    if (j.contains(name)) out = namesFrom<PadButton>(j[name], where + "." + name, padButtonFromName);
  };
  // Unknown fields are refused before the known ones are read, so a misspelt "keyPressed" is
  // reported instead of being replayed as no key press.
  for (auto it = j.begin(); it != j.end(); ++it) {
    static const char* known[] = {"axes", "held", "keys", "keysPressed", "keysReleased", "pad",
                                  "padPressed", "padReleased", "mouse", "back"};
    if (std::none_of(std::begin(known), std::end(known), [&](const char* k) { return it.key() == k; }))
      bad(where, "unknown field " + excerpt(it.key()));
  }
  if (j.contains("axes")) s.axes = axesFrom(j["axes"], where + ".axes");
  if (j.contains("held")) s.held = axesFrom(j["held"], where + ".held");
  keys("keys", s.keys);
  keys("keysPressed", s.keysPressed);
  keys("keysReleased", s.keysReleased);
  pads("pad", s.pad);
  pads("padPressed", s.padPressed);
  pads("padReleased", s.padReleased);
  if (j.contains("mouse")) {
    if (!j["mouse"].is_array()) bad(where + ".mouse", "expected a list of buttons 0 to 2");
    for (const json& b : j["mouse"]) {
      std::optional<long long> n = wholeIn(b, 0, 2);
      if (!n) bad(where + ".mouse", "expected a list of buttons 0 to 2");
      s.mouseButtons.insert(static_cast<int>(*n));
    }
  }
  if (j.contains("back")) {
    if (!j["back"].is_boolean()) bad(where + ".back", "expected true or false");
    s.backReleased = j["back"].get<bool>();
  }
  return s;
}

// The events RunReplayer::play can act on, by where they may stand: a press in either place,
// "dismiss" only inside a frame, "say" and "background" only between frames. "press /" is 7
// characters long, so at least one more must follow the slash.
bool validEvent(const std::string& e, bool duringFrame) {
  if (e.rfind("press /", 0) == 0) return e.size() > 7;
  if (duringFrame) return e == "dismiss";
  return e.rfind("say ", 0) == 0 || e == "background";
}

// The order of the list is kept, because the replayer plays the events in that order. The tail is
// read with `duringFrame` false, since it holds what came after the last frame.
std::vector<std::string> eventsFrom(const json& j, const std::string& where, bool duringFrame) {
  if (!j.is_array()) bad(where, "expected a list of events");
  std::vector<std::string> out;
  for (const json& e : j) {
    if (!e.is_string() || !validEvent(e.get<std::string>(), duringFrame)) bad(where, "not an event: " + quoted(e));
    out.push_back(e.get<std::string>());
  }
  return out;
}

std::map<std::string, int> settingsFrom(const json& j, const std::string& where) {
  if (!j.is_object()) bad(where, "expected an object of whole numbers");
  std::map<std::string, int> out;
  for (auto it = j.begin(); it != j.end(); ++it) {
    std::optional<long long> n = wholeIn(it.value(), INT_MIN, INT_MAX);
    if (!n) bad(where + "." + excerpt(it.key()), "expected a whole number within int range");
    out[it.key()] = static_cast<int>(*n);
  }
  return out;
}

// Accepts just the form fnvHex writes: 16 lowercase digits with leading zeros. Checking length and
// digits first also means stoull can neither throw nor overflow, as 16 hexadecimal digits fill 64
// bits exactly.
std::optional<uint64_t> sumFrom(const json& j) {
  if (!j.is_string()) return std::nullopt;
  const std::string& t = j.get_ref<const std::string&>();
  if (t.size() != 16 || t.find_first_not_of("0123456789abcdef") != std::string::npos) return std::nullopt;
  return std::stoull(t, nullptr, 16);
}

// One frame of the "frames" list; `dt` carries the last frame's seconds.
RecordedFrame frameFrom(const json& f, size_t index, double& dt) {
  std::string where = "frames[" + std::to_string(index) + "]";
  if (!f.is_object()) bad(where, "expected an object");
  for (auto it = f.begin(); it != f.end(); ++it)
    if (it.key() != "dt" && it.key() != "in" && it.key() != "before" && it.key() != "during" && it.key() != "sum")
      bad(where, "unknown field " + excerpt(it.key()));
  RecordedFrame frame;
  // The seconds are written only when they change. For frames of 0.016, 0.016 and 0.02 the file
  // has "dt" in frames 0 and 2, and frame 1 takes 0.016 from the caller's variable.
  if (f.contains("dt")) {
    const json& d = f["dt"];
    if (!d.is_number() || !(d.get<double>() > 0.0) || d.get<double>() > 1.0)
      bad(where + ".dt", "expected the frame's seconds, more than 0 and at most 1");
    dt = d.get<double>();
  }
  // Still the caller's -1: the first frame gave no seconds, so there is nothing to carry over.
  if (dt < 0.0) bad(where, "field dt is missing");
  frame.dt = dt;
  // Without "in" the pointer stays null, which the replayer reads as input unchanged since the
  // frame before.
  if (f.contains("in")) frame.input = std::make_shared<const Input::State>(stateFrom(f["in"], where + ".in"));
  if (f.contains("before")) frame.before = eventsFrom(f["before"], where + ".before", false);
  if (f.contains("during")) frame.during = eventsFrom(f["during"], where + ".during", true);
  if (f.contains("sum")) {
    frame.sum = sumFrom(f["sum"]);
    if (!frame.sum) bad(where + ".sum", "expected 16 hexadecimal digits");
  }
  return frame;
}

std::string fnvHex(uint64_t h) {
  // Sixteen digits and the closing zero. The padding keeps small values at full length for
  // sumFrom: 255 becomes 00000000000000ff.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
  return text;
}

// The 64-bit FNV-1a step: xor a byte in, then multiply, wrapping on overflow. `h` carries over
// between calls, so several pieces hash as one stream, and the caller supplies the start value.
// The cast keeps bytes above 127 from being sign-extended into the upper bits.
void fnv(uint64_t& h, const char* data, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    h ^= static_cast<unsigned char>(data[i]);
    h *= 1099511628211ull;
  }
}

// Returns false with `h` unchanged when the file cannot be opened.
bool hashFile(const std::filesystem::path& path, uint64_t& h) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  // The last read usually comes up short and fails the stream, but gcount still gives the bytes
  // that arrived, so the loop tests both. A file of 100000 bytes is hashed as 65536 and then
  // 34464.
  char buffer[1 << 16];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) fnv(h, buffer, static_cast<size_t>(in.gcount()));
  return true;
}

// Null both when no object is at the path and when the object there has no Button.
Button* buttonAt(Engine& engine, const std::string& path) {
  SceneObject* o = engine.findByPath(path);
  return o ? o->getComponent<Button>() : nullptr;
}

}  // namespace

// The recorder and the replayer must filter by this same list: compare matches log lines by
// position, so one line kept on one side only would shift those after it.
bool isRunModeLine(const std::string& line) {
  static const char* prefixes[] = {"info: started scene ", "info: screenshot ", "info: window: ", "info: audio: ",
                                   "info: replay ",         "info: ui: ",        "info: no game controllers",
                                   "info: pad: "};
  return std::any_of(std::begin(prefixes), std::end(prefixes),
                     [&](const char* p) { return line.rfind(p, 0) == 0; });
}

std::string writeRunRecord(const RunRecord& r) {
  json head = json::object();
  head[kMagic] = RunRecord::kVersion;
  head["build"] = r.build;
  head["content"] = r.content;
  head["options"] = {{"scene", r.scene}, {"contentDir", r.contentDir}, {"seed", r.seed}};
  // The reader accepts only levels 1 to 10 here, so for 0 the field is left out rather than
  // written.
  if (r.level > 0) head["options"]["level"] = r.level;
  head["settingsBefore"] = r.settingsBefore;
  head["settingsAfter"] = r.settingsAfter;
  head["tail"] = r.tail;
  head["log"] = r.log;
  // The frames one a line, after the header, so a record reads and diffs
  // as text.
  std::string text = head.dump(1);
  // The dumped header ends in a line break and a brace. With both taken off, the frames can be
  // joined on as one more field of the same object; the header has fields already, so the comma
  // that follows fits.
  text.pop_back();  // the closing brace
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  text += ",\n \"frames\": [";
  // Differs from any frame time the reader accepts, so the first frame writes its "dt", which
  // frameFrom insists on.
  double dt = -1.0;
  for (size_t i = 0; i < r.frames.size(); ++i) {
    const RecordedFrame& f = r.frames[i];
    json j = json::object();
    // An exact comparison is right here: the library writes a double so that it reads back to the
    // same value, and the replay must step by exactly the recorded time.
    if (f.dt != dt) j["dt"] = f.dt;
    dt = f.dt;
    if (f.input) j["in"] = stateToJson(*f.input);
    if (!f.before.empty()) j["before"] = f.before;
    if (!f.during.empty()) j["during"] = f.during;
    if (f.sum) j["sum"] = fnvHex(*f.sum);
    text += (i ? ",\n  " : "\n  ") + j.dump();
  }
  text += "\n ]\n}\n";
  return text;
}

// Builds a local record and moves it to `out` only after the last check. On false, `out` is as the
// caller left it and `error` holds the reason.
bool readRunRecord(const std::string& text, RunRecord& out, std::string& error) {
  RunRecord r;
  // The frames are read one by one as the parser completes them, so a long
  // list never stands in memory as a JSON tree.
  double dt = -1.0;
  // Kept apart from `why` so the Limit case can tell a bad frame, whose sentence already names its
  // place, from a limit the parser itself ran into.
  std::string framesError;
  JsonElementSink frameSink = [&](json& f, std::string& why) {
    try {
      // Checked before the frame is read and stored, so the list can reach kMaxFrames but not pass
      // it.
      if (r.frames.size() >= RunRecord::kMaxFrames)
        bad("frames", "more than " + std::to_string(RunRecord::kMaxFrames) + " frames");
      r.frames.push_back(frameFrom(f, r.frames.size(), dt));
      return true;
    } catch (const Bad& b) {
      why = b.what;
      framesError = b.what;
      return false;
    }
  };
  json j;
  std::string why;
  JsonRules rules;
  rules.maxDepth = kMaxJsonDepth;
  rules.streamedKey = "frames";
  rules.sink = frameSink;
  switch (parseStrictJson(text, rules, j, why)) {
    case JsonProblem::None:
      break;
    case JsonProblem::Syntax:
      error = "not a complete replay (truncated or damaged): " + why;
      return false;
    case JsonProblem::Limit:
      error = framesError.empty() ? "damaged: " + why : framesError;
      return false;
  }
  try {
    if (!j.is_object() || !j.contains(kMagic)) bad("the file", "not a snowfire replay");
    const json& version = j[kMagic];
    // wholeIn gives nullopt for whatever is not exactly this version, and nullopt compares unequal
    // to it, so a version written as text ends here as well.
    if (wholeIn(version, RunRecord::kVersion, RunRecord::kVersion) != RunRecord::kVersion)
      bad("the file", "replay version " + quoted(version) + ", this build reads version " +
                          std::to_string(RunRecord::kVersion));
    // Hides the parameter `text` inside this block; the file's text has been parsed by now and is
    // not needed again.
    auto text = [&](const json& o, const char* name, const std::string& where) {
      const json& v = member(o, name, where);
      if (!v.is_string()) bad(where + "." + name, "expected a text");
      return v.get<std::string>();
    };
    r.build = text(j, "build", "the file");
    r.content = text(j, "content", "the file");
    const json& options = member(j, "options", "the file");
    if (!options.is_object()) bad("options", "expected an object");
    r.scene = text(options, "scene", "options");
    if (r.scene.empty()) bad("options.scene", "the first scene's name is empty");
    r.contentDir = text(options, "contentDir", "options");
    // The range is checked before narrowing to 32 bits, so 4294967296 is refused instead of
    // becoming seed 0.
    std::optional<long long> seed = wholeIn(member(options, "seed", "options"), 0, UINT32_MAX);
    if (!seed) bad("options.seed", "expected a whole number from 0 to 4294967295");
    r.seed = static_cast<uint32_t>(*seed);
    if (options.contains("level")) {
      std::optional<long long> level = wholeIn(options["level"], 1, 10);
      if (!level) bad("options.level", "expected a level from 1 to 10");
      r.level = static_cast<int>(*level);
      if (r.scene != "GamePlay")
        bad("options.level", "a level is started in the GamePlay scene, not " + excerpt(r.scene));
    }
    r.settingsBefore = settingsFrom(member(j, "settingsBefore", "the file"), "settingsBefore");
    r.settingsAfter = settingsFrom(member(j, "settingsAfter", "the file"), "settingsAfter");
    r.tail = eventsFrom(member(j, "tail", "the file"), "tail", false);
    const json& log = member(j, "log", "the file");
    if (!log.is_array()) bad("log", "expected a list of lines");
    for (const json& l : log) {
      if (!l.is_string()) bad("log", "expected a list of lines");
      r.log.push_back(l.get<std::string>());
    }
    // The frames themselves went through the sink during parsing. This only makes sure that the
    // field was there and was a list, which also refuses a file without any "frames".
    if (!member(j, "frames", "the file").is_array()) bad("frames", "expected a list of frames");
    out = std::move(r);
    return true;
  } catch (const Bad& b) {
    error = b.what;
    return false;
  } catch (const json::exception& e) {
    // The JSON library reports errors of its own by throwing; they must become an error text too,
    // not leave this function as an exception.
    error = "damaged: " + excerpt(e.what(), 200);
    return false;
  }
}

// The size cap applies before parsing. When reading fails, readRunRecord is not reached and `out`
// stays untouched.
bool loadRunRecord(const std::string& path, RunRecord& out, std::string& error) {
  std::string text, why;
  switch (readCappedFile(path, RunRecord::kMaxFileBytes, text, why)) {
    case FileRead::Ok:
      return readRunRecord(text, out, error);
    case FileRead::Missing:
    case FileRead::Unreadable:
      error = "cannot be read: " + why;
      return false;
    default:
      error = why;
      return false;
  }
}

std::unique_ptr<TempReplayFolder> TempReplayFolder::create(std::string& error) {
  std::error_code ec;
  std::string base = std::filesystem::temp_directory_path(ec).string();
  if (ec) base = "/tmp";
  std::string pattern = base + "/snowfire-replay-XXXXXX";
  // mkdtemp overwrites the six X characters in place, so it needs a writable buffer with a closing
  // zero.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (!mkdtemp(name.data())) {
    error = "cannot make a data folder under " + base + ": " + std::strerror(errno);
    return nullptr;
  }
  // From here the object owns the directory, and its destructor removes it with its contents.
  auto folder = std::make_unique<TempReplayFolder>();
  folder->path = name.data();
  return folder;
}

TempReplayFolder::~TempReplayFolder() {
  // The error_code form reports a failure instead of throwing, since an exception leaving a
  // destructor ends the program. If removal fails, the files simply stay.
  std::error_code ec;
  std::filesystem::remove_all(path, ec);
}

// Writes a temporary file and renames it over `path`, so a reader finds either the old text or the
// whole new one, and a failure leaves the old file in place. The temporary lies in the same folder
// because rename cannot cross file systems.
bool writeTextFile(const std::string& path, const std::string& text, std::string& error) {
  auto failed = [&](const std::string& what) {
    error = "cannot be written: " + what + ": " + std::strerror(errno);
    return false;
  };
  // A name of this process's own beside the file, created new: whatever is
  // planted at a name (a link to a file elsewhere) is never opened through.
  std::string temp;
  int fd = -1;
  // O_EXCL fails with EEXIST when the name is taken, and only then is the next number tried: with
  // .part-812-0 left over, process 812 uses .part-812-1. Another error, such as a missing folder,
  // would just repeat, so it ends the loop.
  for (int n = 0; n < 100 && fd < 0; ++n) {
    temp = path + ".part-" + std::to_string(::getpid()) + "-" + std::to_string(n);
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) return failed("cannot create " + excerpt(temp, 1024));
  size_t done = 0;
  // write may take fewer bytes than it was given, so each round goes on from `done`. An empty text
  // skips the loop and gives an empty file.
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    // Interrupted by a signal before a byte was written: nothing is lost, so the same piece is
    // tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // close and unlink can change errno, which `failed` reads for its message, so the error of
      // the write is put aside and restored.
      int err = errno;
      ::close(fd);
      ::unlink(temp.c_str());
      errno = err;
      return failed("cannot write " + excerpt(temp, 1024));
    }
    done += static_cast<size_t>(n);
  }
  // Some file systems report a failed write only at close, so the old file must not be replaced
  // before this has succeeded.
  if (::close(fd) != 0) {
    int err = errno;
    ::unlink(temp.c_str());
    errno = err;
    return failed("cannot close " + excerpt(temp, 1024));
  }
  // The rename replaces a link at `path` itself, never its target.
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    int err = errno;
    ::unlink(temp.c_str());
    errno = err;
    return failed("cannot rename " + excerpt(temp, 1024));
  }
  return true;
}

// An empty map means no settings file at all, not a file with nothing in it.
bool writeSettingsFile(const std::string& folder, const std::map<std::string, int>& values, std::string& error) {
  std::string path = folder + "/" + SettingsFile::kFileName;
  if (values.empty()) {
    std::remove(path.c_str());  // no file: a first run, as recorded
    return true;
  }
  return writeTextFile(path, SettingsFile::serialize(values), error);
}

// On Linux /proc/self/exe opens the running program's own file, so the fingerprint follows its
// bytes, not a version number. Where it cannot be opened the result is "unknown".
std::string buildFingerprint() {
  uint64_t h = 14695981039346656037ull;
  if (!hashFile("/proc/self/exe", h)) return "unknown";
  return fnvHex(h);
}

std::string contentFingerprint(const std::string& contentDir) {
  namespace fs = std::filesystem;
  std::vector<fs::path> files;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(contentDir, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec)) files.push_back(it->path());
  // Directory iteration has no fixed order and the hash depends on order, so without sorting the
  // same content could give different fingerprints.
  std::sort(files.begin(), files.end());
  uint64_t h = 14695981039346656037ull;
  for (const fs::path& f : files) {
    // Taken relative to the content folder, so moving the whole folder elsewhere does not change
    // the result.
    std::string name = fs::relative(f, contentDir, ec).generic_string();
    // The extra byte is the string's closing zero, which sets the name off from the content: file
    // "ab" holding "c" and file "a" holding "bc" would otherwise feed in the same bytes.
    fnv(h, name.data(), name.size() + 1);
    hashFile(f, h);
  }
  return fnvHex(h);
}

uint64_t worldChecksum(Engine& engine, const PhysicsBullet& physics) {
  // Exact bits: a replay on the same build and content runs the same
  // floating-point steps, so any difference is a different world.
  uint64_t h = physics.stateChecksum();
  // The physics sum serves as the start value, and the clock is mixed in on top, so worlds with
  // equal bodies but a different time or frame count still differ.
  double time = engine.clock().time();
  unsigned long long frames = engine.clock().frameCount();
  fnv(h, reinterpret_cast<const char*>(&time), sizeof time);
  fnv(h, reinterpret_cast<const char*>(&frames), sizeof frames);
  return h;
}

// --- recorder ---

RunRecorder::RunRecorder(Engine& engine, Log& log, RunRecord header, WorldChecksum checksum)
    : engine_(engine), log_(log), record_(std::move(header)), checksum_(std::move(checksum)) {
  // This hook and the one for button presses capture `this`, so the destructor has to clear them,
  // and the engine and the log must outlive the recorder.
  log_.setObserver([this](const std::string& line) {
    if (finished_ || isRunModeLine(line)) return;
    record_.log.push_back(line);
    // The bot's progress lines are its own words, not the game's: a replay
    // says them again where they were said.
    if (line.rfind(kBotPrefix, 0) == 0) note("say " + line.substr(6));  // without "info: "
  });
  // A press is stored by object path, because that is what the replayer can look up again in its
  // own scene.
  engine_.input().onButtonPress = [this](Component& c) { note("press " + c.object().path()); };
}

RunRecorder::~RunRecorder() {
  log_.setObserver(nullptr);
  engine_.input().onButtonPress = nullptr;
}

// Inside a frame the event joins the frame beforeFrame has just pushed, so back() is valid there.
// Between frames it waits in pending_ for the next beforeFrame, or for finish.
void RunRecorder::note(std::string event) {
  if (finished_) return;
  if (inFrame_) {
    if (event.rfind("say ", 0) == 0) return;  // the bot never speaks inside a frame
    record_.frames.back().during.push_back(std::move(event));
  } else {
    pending_.push_back(std::move(event));
  }
}

// Call it once the frame's input is set, because the state is copied here, and directly before
// Engine::frame.
void RunRecorder::beforeFrame(double dt) {
  RecordedFrame f;
  f.dt = dt;
  f.before = std::move(pending_);
  // A moved-from vector is valid but not promised to be empty, so it is cleared before new events
  // go in.
  pending_.clear();
  Input::State now = engine_.input().state();
  // Five frames with equal states store one copy, in the first of them. last_ starts out empty, so
  // the first frame carries its input even when that is at rest.
  if (!last_ || !(*last_ == now)) f.input = std::make_shared<const Input::State>(now);
  last_ = now;
  record_.frames.push_back(std::move(f));
  inFrame_ = true;
}

void RunRecorder::afterFrame() {
  inFrame_ = false;
  if (!checksum_ || record_.frames.empty()) return;
  // Taken after each frame although only each kChecksumFrames-th frame stores it, because finish
  // needs the sum of whichever frame turns out to be the last.
  lastSum_ = checksum_();
  if (record_.frames.size() % RunRecord::kChecksumFrames == 0) record_.frames.back().sum = lastSum_;
}

void RunRecorder::noteBackground() { note("background"); }

void RunRecorder::noteDismissInterstitial() { note("dismiss"); }

// Call it once, after the last afterFrame: log lines and events that come later are dropped, and a
// second call would replace the tail with an empty one. The returned record belongs to the
// recorder.
RunRecord& RunRecorder::finish(const std::map<std::string, int>& settingsAfter) {
  record_.tail = std::move(pending_);
  pending_.clear();
  record_.settingsAfter = settingsAfter;
  // The world as the last frame left it, whatever the interval.
  if (lastSum_ && !record_.frames.empty()) record_.frames.back().sum = lastSum_;
  finished_ = true;
  return record_;
}

// --- replayer ---

RunReplayer::RunReplayer(Engine& engine, TestAdPlatform& ads, const RunRecord& record, WorldChecksum checksum)
    : engine_(engine), ads_(ads), record_(record), checksum_(std::move(checksum)) {
  engine_.log().setObserver([this](const std::string& line) {
    if (!isRunModeLine(line)) lines_.push_back(line);
  });
}

RunReplayer::~RunReplayer() { engine_.log().setObserver(nullptr); }

// A press fails when no button is at the path or click refuses it. The failure is stored with the
// number of log lines seen so far, which lets compare place it among them, and the replay goes on.
void RunReplayer::play(const std::string& event, bool duringFrame) {
  if (event.rfind("press ", 0) == 0) {
    std::string path = event.substr(6);
    Button* b = buttonAt(engine_, path);
    if (!b || !b->click())
      problems_.push_back(
          {lines_.size(), "frame " + std::to_string(next_) + ": the button " + excerpt(path, kMaxQuoted) + " did not answer its press"});
  } else if (event.rfind("say ", 0) == 0) {
    // The line comes back through the observer into lines_, where it meets the copy the recorder
    // kept in its log.
    engine_.log().info(event.substr(4));  // "say autoplay: ..." logs "info: autoplay: ..."
  } else if (event == "background") {
    pauseForBackground(engine_);
  } else if (event == "dismiss" && duringFrame) {
    ads_.dismissInterstitial();
  }
}

// Returns false, leaving the engine alone, once the frames are used up. The ads' clock and the
// events noted before the frame come first, then the input, then the frame itself.
bool RunReplayer::step() {
  if (next_ >= record_.frames.size()) return false;
  const RecordedFrame& f = record_.frames[next_];
  ads_.advance(f.dt);
  for (const std::string& e : f.before) play(e, false);
  // A frame without input of its own keeps state_ from the one before, which is handed to the
  // engine again.
  if (f.input) state_ = *f.input;
  engine_.input().setState(state_);
  // The UI pass's presses run where the UI pass ran: after the late updates.
  auto present = engine_.present;
  engine_.present = [&] {
    if (present) present();
    for (const std::string& e : f.during) play(e, true);
  };
  engine_.frame(f.dt);
  // The wrapper refers to this call's local variables, so it must not stay in place after the
  // call; left there, it would also be wrapped again by the next step.
  engine_.present = present;
  // The first frame whose world differs is where the replay went its own
  // way, even if no log line shows it yet.
  if (f.sum && checksum_ && !worldDiffered_) {
    uint64_t now = checksum_();
    if (now != *f.sum) {
      worldDiffered_ = true;
      problems_.push_back({lines_.size(), "frame " + std::to_string(next_) + ": the world differs (checksum " +
                                              fnvHex(now) + ", recorded " + fnvHex(*f.sum) + ")"});
    }
  }
  // Raised last, so that messages from play and from the checksum name this frame by its index in
  // the record.
  ++next_;
  return true;
}

// Call it after step has returned false. A failed press here is reported with the number of
// frames, one past the last index.
void RunReplayer::finishFrames() {
  for (const std::string& e : record_.tail) play(e, false);
}

// Returns one sentence about the first difference, or an empty text when log, presses, checksums
// and settings agree.
std::string RunReplayer::compare(const std::map<std::string, int>& settingsAfter) const {
  // Whichever came first: a press that found no button, or a line that differs.
  size_t n = std::min(lines_.size(), record_.log.size());
  for (size_t i = 0; i < n; ++i) {
    if (!problems_.empty() && problems_.front().line <= i) return problems_.front().what;
    if (lines_[i] != record_.log[i])
      return "log line " + std::to_string(i + 1) + " is \"" + excerpt(lines_[i], kMaxQuoted) + "\", recorded \"" +
             excerpt(record_.log[i], kMaxQuoted) + "\"";
  }
  // The shared part of the logs agrees, so what remains is a problem noted after it, and then at
  // most one of the logs being longer.
  if (!problems_.empty()) return problems_.front().what;
  if (lines_.size() > n) return "an extra log line " + std::to_string(n + 1) + " \"" + excerpt(lines_[n], kMaxQuoted) + "\"";
  if (record_.log.size() > n)
    return "the log ends before the recorded line " + std::to_string(n + 1) + " \"" + excerpt(record_.log[n], kMaxQuoted) +
           "\"";
  if (settingsAfter != record_.settingsAfter) {
    // This pass finds recorded settings that are missing or have another value; the pass after it
    // finds settings the recording lacks.
    for (const auto& [key, value] : record_.settingsAfter) {
      auto it = settingsAfter.find(key);
      if (it == settingsAfter.end())
        return "settings.json has no " + excerpt(key) + ", recorded " + std::to_string(value);
      if (it->second != value)
        return "settings.json has " + excerpt(key) + " " + std::to_string(it->second) + ", recorded " +
               std::to_string(value);
    }
    // Here each recorded setting has its match, so maps that still differ must have an extra key
    // in `settingsAfter`.
    for (const auto& [key, value] : settingsAfter)
      if (!record_.settingsAfter.count(key))
        return "settings.json has " + excerpt(key) + ", which the recording has not";
  }
  return {};
}

}  // namespace snow
