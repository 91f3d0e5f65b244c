// Test fixture: an engine with null services (memory settings, recording
// system and log, silent audio) and every game type registered. Scenes come
// from inline JSON or from the shipped content; frames step at a fixed 1/60 s.
#pragma once

#include <memory>
#include <string>

#include "engine/Engine.h"
#include "platform/Audio.h"
#include "platform/AudioOutputNull.h"
#include "platform/Log.h"
#include "platform/SettingsStoreNull.h"
#include "platform/System.h"
#include "platform/SystemNull.h"
#include "platform/TypeRegistry.h"

namespace snow::test {

inline constexpr double kStep = 1.0 / 60.0;

class TestWorld {
 public:
  // `extraTypes` registers test-only types before the engine starts.
  explicit TestWorld(void (*extraTypes)(TypeRegistry&) = nullptr);
  ~TestWorld();

  Engine& engine() { return *engine_; }
  Log& log() { return log_; }
  SettingsStoreNull& settings() { return settings_; }
  SystemNull& system() { return system_; }
  AudioOutputNull& audio() { return audio_; }
  TypeRegistry& types() { return types_; }

  // Loads inline JSON as scene `name` (now, not at the end of a frame).
  void loadJson(const std::string& name, const std::string& json);
  // Loads a shipped scene from content/scenes.
  void loadShipped(const std::string& name);
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine_->frame(kStep);
  }
  // Steps whole frames until `seconds` of real time have passed.
  void run(double seconds) { engine_->runFor(seconds, kStep); }

  SceneObject& at(const std::string& path);
  template <class T>
  T& get(const std::string& path) {
    T* c = at(path).getComponent<T>();
    if (!c) throw std::runtime_error("no such component on " + path);
    return *c;
  }

 private:
  TypeRegistry types_;
  Log log_;
  SettingsStoreNull settings_;
  SystemNull system_;
  AudioOutputNull audio_;
  std::unique_ptr<Engine> engine_;
};

}  // namespace snow::test
