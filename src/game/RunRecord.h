// Recorded and replayed runs (--record FILE, --replay FILE). A record holds
// what shaped a run (first scene and level, content folder, random seed,
// the settings it started from) and, per frame, everything the game read: the frame's
// real seconds, the whole input state when it changed (axes with the held
// part of the on-screen controls, keys, mouse and pad buttons with this
// frame's presses and releases, the back key), the scene buttons pressed
// between frames (the autoplay bot) and during the UI pass (taps, pad,
// keys), a focus loss, an ad placeholder clicked away, and the bot's own
// progress lines. It also keeps the run's log from the first scene on, the
// settings it ended with and the world's checksum at fixed intervals, so a
// replay checks itself: the same world frame by frame, the same lines in
// the same order and the same final settings.json.
//
// The file is JSON text, one frame a line. A build/content fingerprint
// tells whether a replay that no longer matches was made by another build.
// Depends on the engine, the log, the test ads and the focus pause; the run
// loops (Program.cpp, WindowedRun.cpp) call the recorder and the replayer.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Input.h"

namespace snow {

class Engine;
class PhysicsBullet;
class Log;
class TestAdPlatform;

struct RecordedFrame {
  double dt = 0.0;                                // real seconds of the frame
  std::shared_ptr<const Input::State> input;      // set when it differs from the last frame's
  std::vector<std::string> before;                // "press /Path", "say TEXT", "background", in order
  std::vector<std::string> during;                // "press /Path", "dismiss" (the UI pass)
  std::optional<uint64_t> sum;                    // the world's checksum after the frame
};

// The world's state as one number: every dynamic body's position and
// velocities and the game clock, exact bits. A record keeps it every
// kChecksumFrames frames and after its last frame.
using WorldChecksum = std::function<uint64_t()>;

struct RunRecord {
  static constexpr int kVersion = 1;
  static constexpr size_t kChecksumFrames = 60;
  // The longest run the command line asks for (a day at 60 frames a
  // second), and its file at 64 bytes a frame (the bot's recordings take
  // 12 to 78, most of that the axes of frames whose input changed).
  static constexpr size_t kMaxFrames = 86400u * 60u;
  static constexpr size_t kMaxFileBytes = kMaxFrames * 64u;
  std::string build;    // fingerprint of the program that recorded it
  std::string content;  // fingerprint of the content folder's files
  std::string scene = "MainMenu";
  int level = 0;           // --level N: the gameplay scene started at level N; 0 none
  std::string contentDir;  // empty: the shipped content
  uint32_t seed = 0;
  std::map<std::string, int> settingsBefore, settingsAfter;
  std::vector<RecordedFrame> frames;
  std::vector<std::string> tail;  // "before" events after the last frame (the bot's last word)
  std::vector<std::string> log;   // the run's lines, prefix included
};

// JSON text of a record.
std::string writeRunRecord(const RunRecord& record);
// Reads and checks a record (a regular file of at most kMaxFileBytes, strict
// JSON, every number within the range of what it is read into); on failure
// returns false with one sentence in `error` saying what is wrong where,
// quoting the file only in short excerpts.
bool readRunRecord(const std::string& text, RunRecord& out, std::string& error);
bool loadRunRecord(const std::string& path, RunRecord& out, std::string& error);

// A data folder of a replay's own under the system's temporary folder,
// removed with everything in it when this goes.
struct TempReplayFolder {
  static std::unique_ptr<TempReplayFolder> create(std::string& error);
  ~TempReplayFolder();
  std::string path;
};
// settings.json in `folder` holding `values`, written as the game writes it.
bool writeSettingsFile(const std::string& folder, const std::map<std::string, int>& values, std::string& error);
// Writes `text` to `path` through a new temporary file beside it (created
// exclusively, never through a link planted at its name), renamed over it.
bool writeTextFile(const std::string& path, const std::string& text, std::string& error);

// The checksum of the world run by `engine` and `physics`.
uint64_t worldChecksum(Engine& engine, const PhysicsBullet& physics);

// FNV-1a over the running program's file, and over every file below a
// content folder (names and bytes, in name order); hex text.
std::string buildFingerprint();
std::string contentFingerprint(const std::string& contentDir);

// Whether a log line tells how the run was made (window, audio device,
// headless, screenshot, replay, pads plugged in) rather than what happened in the game:
// such lines are neither recorded nor compared.
bool isRunModeLine(const std::string& line);

// Writes a record while the game runs. Create it before the first scene
// loads; call beforeFrame() right before each Engine::frame (after the
// events and the bot) and afterFrame() right after it; finish() at the end.
class RunRecorder {
 public:
  // `checksum`, if set, is taken after every frame (see RecordedFrame::sum).
  RunRecorder(Engine& engine, Log& log, RunRecord header, WorldChecksum checksum = {});
  ~RunRecorder();
  RunRecorder(const RunRecorder&) = delete;
  RunRecorder& operator=(const RunRecorder&) = delete;

  void beforeFrame(double dt);
  void afterFrame();
  // The window went to the background (before the frame, as the events are).
  void noteBackground();
  // The player clicked the interstitial placeholder away (in the UI pass).
  void noteDismissInterstitial();
  // After the engine quit and the final save: the settings the run left.
  RunRecord& finish(const std::map<std::string, int>& settingsAfter);

 private:
  void note(std::string event);
  Engine& engine_;
  Log& log_;
  RunRecord record_;
  std::vector<std::string> pending_;
  std::optional<Input::State> last_;
  WorldChecksum checksum_;
  std::optional<uint64_t> lastSum_;
  bool inFrame_ = false;
  bool finished_ = false;
};

// Plays a record back on an engine whose first scene was loaded the same
// way: frame by frame the same real seconds, the recorded input state, the
// bot's presses and lines, the UI pass's presses; then compares.
class RunReplayer {
 public:
  // `checksum`, if set, is compared after each frame that has a recorded sum;
  // the first that differs is where the replay differs.
  RunReplayer(Engine& engine, TestAdPlatform& ads, const RunRecord& record, WorldChecksum checksum = {});
  ~RunReplayer();
  // One recorded frame; false once all have run. `present`, if set, draws
  // the frame (a windowed replay) before its UI presses run.
  bool step();
  // Plays the events after the last frame.
  void finishFrames();
  // The lines the replay logged (run-mode lines left out), as recorded.
  std::vector<std::string>& lines() { return lines_; }
  // Empty when the replay matched; else one sentence: where it first differs.
  std::string compare(const std::map<std::string, int>& settingsAfter) const;
  size_t frame() const { return next_; }

 private:
  void play(const std::string& event, bool duringFrame);
  Engine& engine_;
  TestAdPlatform& ads_;
  const RunRecord& record_;
  size_t next_ = 0;
  WorldChecksum checksum_;
  bool worldDiffered_ = false;
  Input::State state_;
  std::vector<std::string> lines_;
  struct Problem {
    size_t line;  // lines logged before it
    std::string what;
  };
  std::vector<Problem> problems_;  // presses that did not answer
};

}  // namespace snow
