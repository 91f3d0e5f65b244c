// A behaviour that appends "hook:Name" to a shared journal for each hook, so
// tests can check the order of the lifecycle. Register it with
// registerRecorder; its operations "ping" and "deactivateSelf" are there for
// delayed-call tests.
#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/SceneObject.h"
#include "platform/TypeRegistry.h"

namespace snow::test {

inline std::vector<std::string>& journal() {
  static std::vector<std::string> j;
  return j;
}

class Recorder : public Behaviour {
 public:
  static void describe(TypeBuilder<Recorder>& t) {
    t.field("label", &Recorder::label);
    t.op("ping", &Recorder::ping).op("deactivateSelf", &Recorder::deactivateSelf);
  }
  void note(const std::string& hook) { journal().push_back(hook + ":" + name()); }
  std::string name() const { return label.empty() ? object().name() : label; }
  void onCreate() override { note("create"); }
  void onEnable() override { note("enable"); }
  void onDisable() override { note("disable"); }
  void start() override { note("start"); }
  void update() override {
    if (logFrames) note("update");
  }
  void lateUpdate() override {
    if (logFrames) note("late");
  }
  void ping() { note("ping"); }
  void deactivateSelf() { object().setActive(false); }
  std::string label;
  bool logFrames = true;
};

inline void registerRecorder(TypeRegistry& t) { t.add<Recorder>("Recorder"); }

}  // namespace snow::test
