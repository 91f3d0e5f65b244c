/*
 * Turns a run of the game into a JSON text and plays it back to check that it comes out the same.
 * During a run the recorder takes filtered log lines through the log's observer, button presses
 * through the input's callback, and the input state at each frame, and finish() yields the record
 * for writing. Reading checks each field and reports the first bad one with its place. The
 * replayer then drives the engine frame by frame from the record, collects its own log lines, and
 * compares them and the final settings with the recorded ones. Both sides must filter the log
 * alike, or the line-by-line comparison shifts.
 */
#include "app/RunRecord.h"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "ads/TestAdPlatform.h"
#include "app/FocusPause.h"
#include "engine/Engine.h"
#include "engine/SettingsFile.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"

namespace snow {

using nlohmann::json;

namespace {

// Serves as the key in the header object; its value is the format version, so one member both
// identifies the file and tells whether it can be read.
constexpr const char* kMagic = "snowfire replay";
constexpr const char* kBotPrefix = "info: autoplay: ";
// The longest run --frames allows, 86400 * 60 = 5,184,000 frames, fits below this.
constexpr size_t kMaxFrames = 10'000'000;  // about two days at 60 frames a second

// --- input state as JSON ---

json keysToJson(const std::set<Key>& keys) {
  // Keys are stored by name, which keeps the record readable and free of the enum's numbers. The
  // set's fixed order makes equal states give equal text.
  json a = json::array();
  for (Key k : keys) a.push_back(keyName(k));
  return a;
}

json padToJson(const std::set<PadButton>& buttons) {
  json a = json::array();
  for (PadButton b : buttons) a.push_back(padButtonName(b));
  return a;
}

// Empty members are left out, so a state with nothing pressed becomes {}. That is not the same as
// a frame without "in": {} releases everything, while a missing "in" keeps the previous state. A
// new field in Input::State needs a line here and one in stateFrom(), including its list of known
// names.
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
  std::string what;
};

// Never returns: the throw unwinds to the catch in readRunRecord(), which turns the sentence into
// its error text. Callers therefore carry on after a failed check without an else.
[[noreturn]] void bad(const std::string& where, const std::string& what) { throw Bad{where + ": " + what}; }

// The result refers into o, so o must outlive it. A missing seed reads "options: field seed is
// missing".
const json& member(const json& o, const char* name, const std::string& where) {
  auto it = o.find(name);
  if (it == o.end()) bad(where, std::string("field ") + name + " is missing");
  return *it;
}

std::map<std::string, float, std::less<>> axesFrom(const json& j, const std::string& where) {
  if (!j.is_object()) bad(where, "expected an object of axis values");
  std::map<std::string, float, std::less<>> out;
  for (auto it = j.begin(); it != j.end(); ++it) {
    // The type test comes first because get<double>() throws on a value that is no number, and
    // that would lose the place in the message.
    if (!it.value().is_number() || !std::isfinite(it.value().get<double>()))
      bad(where + "." + it.key(), "expected a number");
    out[it.key()] = it.value().get<float>();
  }
  return out;
}

// T cannot be deduced from the arguments, so callers name it, as in namesFrom<Key>. fromName
// returns whether it knows the name and fills v, which is used only after a true. Duplicate names
// collapse in the set.
template <class T, class FromName>
std::set<T> namesFrom(const json& j, const std::string& where, FromName fromName) {
  if (!j.is_array()) bad(where, "expected a list of names");
  std::set<T> out;
  for (const json& n : j) {
    T v;
    if (!n.is_string() || !fromName(n.get<std::string>(), v)) bad(where, "unknown name " + n.dump());
    out.insert(v);
  }
  return out;
}

// Inverse of stateToJson(): an absent field leaves its member at the default, so {} gives the
// neutral state.
Input::State stateFrom(const json& j, const std::string& where) {
  if (!j.is_object()) bad(where, "expected an object");
  Input::State s;
  auto keys = [&](const char* name, std::set<Key>& out) {
    if (j.contains(name)) out = namesFrom<Key>(j[name], where + "." + name, keyFromName);
  };
  auto pads = [&](const char* name, std::set<PadButton>& out) {
    if (j.contains(name)) out = namesFrom<PadButton>(j[name], where + "." + name, padButtonFromName);
  };
  // Unknown names are refused rather than skipped, since a misspelt "keyPressed" would otherwise
  // drop input silently and surface much later as a replay that differs.
  for (auto it = j.begin(); it != j.end(); ++it) {
    static const char* known[] = {"axes", "held", "keys", "keysPressed", "keysReleased", "pad",
                                  "padPressed", "padReleased", "mouse", "back"};
    if (std::none_of(std::begin(known), std::end(known), [&](const char* k) { return it.key() == k; }))
      bad(where, "unknown field " + it.key());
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
      if (!b.is_number_integer() || b.get<int>() < 0 || b.get<int>() > 2)
        bad(where + ".mouse", "expected a list of buttons 0 to 2");
      s.mouseButtons.insert(b.get<int>());
    }
  }
  if (j.contains("back")) {
    if (!j["back"].is_boolean()) bad(where + ".back", "expected true or false");
    s.backReleased = j["back"].get<bool>();
  }
  return s;
}

// Which events are allowed depends on where they stand. A press may occur in either place;
// "dismiss" only inside a frame; "say" and "background" only between frames or in the tail. "press
// /" alone is 7 characters and names no object, hence the demand for more than 7: "press /A"
// passes.
bool validEvent(const std::string& e, bool duringFrame) {
  if (e.rfind("press /", 0) == 0) return e.size() > 7;
  if (duringFrame) return e == "dismiss";
  return e.rfind("say ", 0) == 0 || e == "background";
}

std::vector<std::string> eventsFrom(const json& j, const std::string& where, bool duringFrame) {
  if (!j.is_array()) bad(where, "expected a list of events");
  std::vector<std::string> out;
  for (const json& e : j) {
    if (!e.is_string() || !validEvent(e.get<std::string>(), duringFrame)) bad(where, "not an event: " + e.dump());
    out.push_back(e.get<std::string>());
  }
  return out;
}

std::map<std::string, int> settingsFrom(const json& j, const std::string& where) {
  if (!j.is_object()) bad(where, "expected an object of whole numbers");
  std::map<std::string, int> out;
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (!it.value().is_number_integer()) bad(where + "." + it.key(), "expected a whole number");
    out[it.key()] = it.value().get<int>();
  }
  return out;
}

// 16 hex digits for 64 bits, padded with zeros, plus the terminating null make the 17 characters.
std::string fnvHex(uint64_t h) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
  return text;
}

// Continues from the h passed in, so several pieces can be chained into one hash. The cast
// matters: a plain char may be signed, and a byte such as 0xFF would then extend to all the high
// bits and change the result between platforms.
void fnv(uint64_t& h, const char* data, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    h ^= static_cast<unsigned char>(data[i]);
    h *= 1099511628211ull;
  }
}

// Leaves h untouched and returns false when the file cannot be opened. The loop also tests
// gcount() because the last read usually comes up short and fails: of 70,000 bytes the first read
// gives 65,536 and the second fails with 4,464 that still have to be hashed.
bool hashFile(const std::filesystem::path& path, uint64_t& h) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  char buffer[1 << 16];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) fnv(h, buffer, static_cast<size_t>(in.gcount()));
  return true;
}

// Null both when no object has the path and when the object there has no Button.
Button* buttonAt(Engine& engine, const std::string& path) {
  SceneObject* o = engine.findByPath(path);
  return o ? o->getComponent<Button>() : nullptr;
}

}  // namespace

// Matches only at the start of the line. These lines depend on how the program is run, with a
// window or headless, and would differ between a recording and its replay. Recorder and replayer
// both drop them, so a game message that begins with one of these prefixes would never be
// compared.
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
  if (r.level > 0) head["options"]["level"] = r.level;
  head["settingsBefore"] = r.settingsBefore;
  head["settingsAfter"] = r.settingsAfter;
  head["tail"] = r.tail;
  head["log"] = r.log;
  // The frames one a line, after the header, so a record reads and diffs
  // as text.
  std::string text = head.dump(1);
  // Reopens the finished header object by cutting its closing brace and the white space before it,
  // so that the frames can follow as one more member. The header is never empty, which makes the
  // comma that comes next valid.
  text.pop_back();  // the closing brace
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  text += ",\n \"frames\": [";
  // No frame has a negative length, so the first frame always writes its dt. After that dt is
  // written only when it changes: a run at a fixed step stores it once. Exact comparison is right
  // here, as a replay needs the very same value.
  double dt = -1.0;
  for (size_t i = 0; i < r.frames.size(); ++i) {
    const RecordedFrame& f = r.frames[i];
    json j = json::object();
    if (f.dt != dt) j["dt"] = f.dt;
    dt = f.dt;
    if (f.input) j["in"] = stateToJson(*f.input);
    if (!f.before.empty()) j["before"] = f.before;
    if (!f.during.empty()) j["during"] = f.during;
    text += (i ? ",\n  " : "\n  ") + j.dump();
  }
  text += "\n ]\n}\n";
  return text;
}

// Builds into a local record and moves it to out at the very end, so on failure out keeps what it
// had and only error is set.
bool readRunRecord(const std::string& text, RunRecord& out, std::string& error) {
  json j;
  try {
    j = json::parse(text);
  } catch (const json::parse_error& e) {
    std::string what = e.what();
    // "[json.exception.parse_error.101] parse error at line 3, column 1: ..."
    auto colon = what.find("] ");
    error = "not a complete replay (truncated or damaged): " + (colon == std::string::npos ? what : what.substr(colon + 2));
    return false;
  }
  try {
    if (!j.is_object() || !j.contains(kMagic)) bad("the file", "not a snowfire replay");
    const json& version = j[kMagic];
    // Checked before the other fields, so a replay of another version gets this message and not a
    // complaint about some field that changed.
    if (!version.is_number_integer() || version.get<int>() != RunRecord::kVersion)
      bad("the file", "replay version " + version.dump() + ", this build reads version " +
                          std::to_string(RunRecord::kVersion));
    RunRecord r;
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
    const json& seed = member(options, "seed", "options");
    // The parser stores negative numbers as signed, so the unsigned test already refuses -1.
    // Comparing as 64 bits catches 4294967296, which would become 0 if narrowed first.
    if (!seed.is_number_unsigned() || seed.get<uint64_t>() > UINT32_MAX)
      bad("options.seed", "expected a whole number from 0 to 4294967295");
    r.seed = seed.get<uint32_t>();
    if (options.contains("level")) {
      const json& level = options["level"];
      if (!level.is_number_integer() || level.get<int>() < 1 || level.get<int>() > 10)
        bad("options.level", "expected a level from 1 to 10");
      r.level = level.get<int>();
      // Level 3 with scene MainMenu is refused here, before anything runs.
      if (r.scene != "GamePlay") bad("options.level", "a level is started in the GamePlay scene, not " + r.scene);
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
    const json& frames = member(j, "frames", "the file");
    if (!frames.is_array()) bad("frames", "expected a list of frames");
    if (frames.size() > kMaxFrames) bad("frames", "more than " + std::to_string(kMaxFrames) + " frames");
    // Mirrors the writer: a frame without dt takes the last one given. The value stays negative
    // only until some frame supplies one, so the "missing" error below can strike only at the
    // first frame.
    double dt = -1.0;
    for (size_t i = 0; i < frames.size(); ++i) {
      std::string where = "frames[" + std::to_string(i) + "]";
      const json& f = frames[i];
      if (!f.is_object()) bad(where, "expected an object");
      for (auto it = f.begin(); it != f.end(); ++it)
        if (it.key() != "dt" && it.key() != "in" && it.key() != "before" && it.key() != "during")
          bad(where, "unknown field " + it.key());
      RecordedFrame frame;
      if (f.contains("dt")) {
        const json& d = f["dt"];
        if (!d.is_number() || !(d.get<double>() > 0.0) || d.get<double>() > 1.0)
          bad(where + ".dt", "expected the frame's seconds, more than 0 and at most 1");
        dt = d.get<double>();
      }
      if (dt < 0.0) bad(where, "field dt is missing");
      frame.dt = dt;
      if (f.contains("in")) frame.input = stateFrom(f["in"], where + ".in");
      if (f.contains("before")) frame.before = eventsFrom(f["before"], where + ".before", false);
      if (f.contains("during")) frame.during = eventsFrom(f["during"], where + ".during", true);
      r.frames.push_back(std::move(frame));
    }
    out = std::move(r);
    return true;
  } catch (const Bad& b) {
    error = b.what;
    return false;
  } catch (const json::exception& e) {
    error = std::string("damaged: ") + e.what();
    return false;
  }
}

// An empty file reads as empty text, which the parser rejects, so it is reported as not a complete
// replay.
bool loadRunRecord(const std::string& path, RunRecord& out, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot be read";
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return readRunRecord(text.str(), out, error);
}

// Returns null and sets error on failure; otherwise the caller owns a new folder that lives as
// long as the object.
std::unique_ptr<TempReplayFolder> TempReplayFolder::create(std::string& error) {
  std::error_code ec;
  std::string base = std::filesystem::temp_directory_path(ec).string();
  if (ec) base = "/tmp";
  std::string pattern = base + "/snowfire-replay-XXXXXX";
  // mkdtemp() writes the chosen name over the six X's, so it needs a writable, null-terminated
  // buffer of its own.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (!mkdtemp(name.data())) {
    error = "cannot make a data folder under " + base + ": " + std::strerror(errno);
    return nullptr;
  }
  auto folder = std::make_unique<TempReplayFolder>();
  folder->path = name.data();
  return folder;
}

TempReplayFolder::~TempReplayFolder() {
  // The error code overload keeps remove_all() from throwing, as an exception leaving a destructor
  // would end the program. A folder that cannot be removed is left behind without a word.
  std::error_code ec;
  std::filesystem::remove_all(path, ec);
}

// Writes beside the target and renames at the end. On POSIX the rename replaces the target in one
// step, so a failed write leaves the earlier file as it was. The part file must be in the same
// folder, because a rename does not cross file systems.
bool writeTextFile(const std::string& path, const std::string& text, std::string& error) {
  std::string temp = path + ".part";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) {
      error = std::string("cannot be written: ") + std::strerror(errno);
      return false;
    }
    out << text;
    // Flushing before the test brings out errors such as a full disk, which buffered output would
    // otherwise reveal only on closing. The enclosing block then closes the stream before the
    // rename.
    out.flush();
    if (!out) {
      error = std::string("cannot be written: ") + std::strerror(errno);
      return false;
    }
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    error = std::string("cannot be written: ") + std::strerror(errno);
    std::remove(temp.c_str());
    return false;
  }
  return true;
}

bool writeSettingsFile(const std::string& folder, const std::map<std::string, int>& values, std::string& error) {
  std::string path = folder + "/" + SettingsFile::kFileName;
  if (values.empty()) {
    std::remove(path.c_str());  // no file: a first run, as recorded
    return true;
  }
  return writeTextFile(path, SettingsFile::serialize(values), error);
}

// Hashes the running executable through Linux's /proc link, so any rebuild that changes the binary
// changes the fingerprint. Where the link cannot be opened the result is "unknown".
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
  // Directory iteration has no defined order; without sorting, the same content could hash
  // differently on two machines.
  std::sort(files.begin(), files.end());
  uint64_t h = 14695981039346656037ull;
  for (const fs::path& f : files) {
    // The path relative to the content folder is hashed, so moving the folder does not change the
    // fingerprint but renaming a file in it does.
    std::string name = fs::relative(f, contentDir, ec).generic_string();
    // The extra byte is the name's terminating null, which separates the name from the file's
    // bytes: "ab" holding "c" and "a" holding "bc" must not feed the hash the same sequence.
    fnv(h, name.data(), name.size() + 1);
    hashFile(f, h);
  }
  return fnvHex(h);
}

// --- recorder ---

RunRecorder::RunRecorder(Engine& engine, Log& log, RunRecord header)
    : engine_(engine), log_(log), record_(std::move(header)) {
  // Lines logged before this point are not recorded. The replayer starts listening in its
  // constructor too, so both must be created at the same stage of startup for the logs to line up.
  log_.setObserver([this](const std::string& line) {
    if (finished_ || isRunModeLine(line)) return;
    record_.log.push_back(line);
    // The bot's progress lines are its own words, not the game's: a replay
    // says them again where they were said.
    if (line.rfind(kBotPrefix, 0) == 0) note("say " + line.substr(6));  // without "info: "
  });
  engine_.input().onButtonPress = [this](Component& c) { note("press " + c.object().path()); };
}

RunRecorder::~RunRecorder() {
  // Both callbacks capture this, so they have to be gone before the object is.
  log_.setObserver(nullptr);
  engine_.input().onButtonPress = nullptr;
}

// Files an event by when it happens: between beforeFrame() and afterFrame() it belongs to the
// current frame's "during", otherwise it waits in pending_ for the next frame's "before", or for
// the tail if no frame follows.
void RunRecorder::note(std::string event) {
  if (finished_) return;
  if (inFrame_) {
    if (event.rfind("say ", 0) == 0) return;  // the bot never speaks inside a frame
    record_.frames.back().during.push_back(std::move(event));
  } else {
    pending_.push_back(std::move(event));
  }
}

// Call right before the engine's frame, once the frame's input is set, and pair it with
// afterFrame(); without that, later events would land in this frame's "during".
void RunRecorder::beforeFrame(double dt) {
  RecordedFrame f;
  f.dt = dt;
  f.before = std::move(pending_);
  pending_.clear();
  Input::State now = engine_.input().state();
  // A state that stays the same for 100 frames is stored once, on the first of them. The first
  // frame always stores its state, so a replay has a defined start.
  if (!last_ || !(*last_ == now)) f.input = now;
  last_ = now;
  record_.frames.push_back(std::move(f));
  inFrame_ = true;
}

void RunRecorder::afterFrame() { inFrame_ = false; }

void RunRecorder::noteBackground() { note("background"); }

void RunRecorder::noteDismissInterstitial() { note("dismiss"); }

// Events since the last frame become the tail. From here on the observer and note() ignore
// everything, so shutdown messages stay out of the record. The returned reference points into this
// recorder and is valid only as long as it lives.
RunRecord& RunRecorder::finish(const std::map<std::string, int>& settingsAfter) {
  record_.tail = std::move(pending_);
  pending_.clear();
  record_.settingsAfter = settingsAfter;
  finished_ = true;
  return record_;
}

// --- replayer ---

RunReplayer::RunReplayer(Engine& engine, TestAdPlatform& ads, const RunRecord& record)
    : engine_(engine), ads_(ads), record_(record) {
  engine_.log().setObserver([this](const std::string& line) {
    if (!isRunModeLine(line)) lines_.push_back(line);
  });
}

RunReplayer::~RunReplayer() { engine_.log().setObserver(nullptr); }

// Carries out one recorded event. A press that finds no button, or whose click is refused, does
// not stop the replay; it is kept with the number of log lines so far, which lets compare() place
// it among them.
void RunReplayer::play(const std::string& event, bool duringFrame) {
  if (event.rfind("press ", 0) == 0) {
    std::string path = event.substr(6);
    Button* b = buttonAt(engine_, path);
    if (!b || !b->click())
      problems_.push_back(
          {lines_.size(), "frame " + std::to_string(next_) + ": the button " + path + " did not answer its press"});
  } else if (event.rfind("say ", 0) == 0) {
    engine_.log().info(event.substr(4));  // "say autoplay: ..." logs "info: autoplay: ..."
  } else if (event == "background") {
    pauseForBackground(engine_);
  } else if (event == "dismiss" && duringFrame) {
    ads_.dismissInterstitial();
  }
}

// Plays one frame and returns false once none are left. The order is fixed: ad clock, events from
// before the frame, input, then the frame itself. state_ persists between calls, since a frame
// without input means "as before".
bool RunReplayer::step() {
  if (next_ >= record_.frames.size()) return false;
  const RecordedFrame& f = record_.frames[next_];
  ads_.advance(f.dt);
  for (const std::string& e : f.before) play(e, false);
  if (f.input) state_ = *f.input;
  engine_.input().setState(state_);
  // The UI pass's presses run where the UI pass ran: after the late updates.
  auto present = engine_.present;
  engine_.present = [&] {
    if (present) present();
    for (const std::string& e : f.during) play(e, true);
  };
  engine_.frame(f.dt);
  engine_.present = present;
  ++next_;
  return true;
}

// Call after step() has returned false, and before compare(), as the tail can still press buttons
// and log lines.
void RunReplayer::finishFrames() {
  for (const std::string& e : record_.tail) play(e, false);
}

// Returns an empty string when the run reproduced, else a sentence on the first difference.
std::string RunReplayer::compare(const std::map<std::string, int>& settingsAfter) const {
  // Whichever came first: a press that found no button, or a line that differs.
  size_t n = std::min(lines_.size(), record_.log.size());
  for (size_t i = 0; i < n; ++i) {
    if (!problems_.empty() && problems_.front().line <= i) return problems_.front().what;
    if (lines_[i] != record_.log[i])
      return "log line " + std::to_string(i + 1) + " is \"" + lines_[i] + "\", recorded \"" + record_.log[i] + "\"";
  }
  // Reached when the common lines agree, so a failed press still outranks a log that is merely
  // longer or shorter.
  if (!problems_.empty()) return problems_.front().what;
  if (lines_.size() > n) return "an extra log line " + std::to_string(n + 1) + " \"" + lines_[n] + "\"";
  if (record_.log.size() > n)
    return "the log ends before the recorded line " + std::to_string(n + 1) + " \"" + record_.log[n] + "\"";
  if (settingsAfter != record_.settingsAfter) {
    // Missing and differing keys are found from the recorded side; the second loop finds keys that
    // only the replay has.
    for (const auto& [key, value] : record_.settingsAfter) {
      auto it = settingsAfter.find(key);
      if (it == settingsAfter.end()) return "settings.json has no " + key + ", recorded " + std::to_string(value);
      if (it->second != value)
        return "settings.json has " + key + " " + std::to_string(it->second) + ", recorded " + std::to_string(value);
    }
    for (const auto& [key, value] : settingsAfter)
      if (!record_.settingsAfter.count(key)) return "settings.json has " + key + ", which the recording has not";
  }
  return {};
}

}  // namespace snow
