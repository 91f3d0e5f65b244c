// The animator: bool parameters with scene defaults, a playback speed,
// states with transitions driven by the parameters, clips made of keyframed
// transform tracks on child objects, animation events that call a named
// operation on a component of the animator's object, and a humanoid bone map
// with a right-hand inverse-kinematics goal solved as a two-bone chain.
//
// Whenever its object is activated the parameters and the state return to
// their defaults, so a form that was switched off mid-animation starts clean.
// The engine advances every live animator once a frame after the updates,
// then runs the IK hooks of its object and solveIK().
//
// Limits: transitions are instant (no cross-fade); one transition a frame;
// rotation keys are Euler degrees blended by slerp; the IK pass solves the
// right hand's position only.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/TypeRegistry.h"

namespace snow {

enum class HumanBone { RightUpperArm, RightLowerArm, RightHand };

// One keyframed channel of one object under the animator ("" = its own
// object, else a relative child path "Arm/Hand"). A fill track sets the
// fill amount (key x, 0 to 1) of the Image on that object: a progress bar
// that fills as the clip plays.
struct AnimTrack {
  enum class Property { Position, Rotation, Scale, Fill };
  std::string path;
  Property property = Property::Position;
  std::vector<float> times;   // seconds, ascending
  std::vector<Vec3> values;   // local position, local Euler degrees, local scale, or (fill, -, -)
};

// An operation called when the clip's time passes `time`.
struct AnimEvent {
  float time = 0.0f;
  std::string op;    // operation name on a component of the animator's object
  std::string type;  // optional: only components of this registered type
};

struct AnimClip {
  std::string name;
  float length = 1.0f;  // seconds at speed 1
  bool loop = false;
  std::vector<AnimTrack> tracks;
  std::vector<AnimEvent> events;
};

struct AnimState {
  std::string name;
  std::string clip;    // empty: the state holds the pose as it is
  float speed = 1.0f;  // multiplies the animator's speed
};

// Taken when the animator is in `from` ("Any" for every other state), every
// condition holds, and (if exitTime >= 0) the state has played at least
// exitTime of its clip (1 = once through).
struct AnimTransition {
  std::string from;
  std::string to;
  std::map<std::string, bool> conditions;
  float exitTime = -1.0f;
};

class Animator : public Component {
 public:
  static void describe(TypeBuilder<Animator>& t);

  bool getBool(const std::string& name) const;
  void setBool(const std::string& name, bool value);
  bool hasParameter(const std::string& name) const { return params_.count(name) != 0; }
  float speed() const { return speed_; }
  void setSpeed(float s) { speed_ = s; }

  // The state playing now and its time in seconds of clip time.
  const std::string& currentState() const { return current_; }
  const AnimClip* findClip(const std::string& name) const;

  // Humanoid bones (child objects named in the scene); null if unmapped.
  SceneObject* boneTransform(HumanBone bone) const;
  void setIKPositionWeight(float weight) { ikWeight_ = weight; }
  void setIKPosition(Vec3 worldPosition) { ikGoal_ = worldPosition; }
  // For this frame's solve only: the forearm (elbow to hand) points along
  // `worldDirection` while the hand keeps to the line through the goal
  // along it, as near the goal as the arm reaches. The robot's controller
  // sets it each frame its water jet is on, so the arm holds the stream
  // at whatever height the player aims it. Zero: no direction goal.
  void setIKAim(Vec3 worldDirection) { ikAim_ = worldDirection; }

  // The world calls this each time the animator becomes live: parameters
  // and state back to their defaults.
  void onEnable() override;
  // The engine calls these once a frame for every live animator, after the
  // updates: advance states and clips by the scaled dt times speed, then
  // solve the inverse-kinematics goals that the IK hooks set.
  void advance(float dt);
  void solveIK();

  // Scene data.
  std::map<std::string, bool> defaults;  // parameter -> default value
  float speed_ = 1.0f;
  SceneObject* rightUpperArm = nullptr;
  SceneObject* rightLowerArm = nullptr;
  SceneObject* rightHand = nullptr;
  std::vector<AnimClip> clips;
  std::vector<AnimState> states;
  std::vector<AnimTransition> transitions;
  std::string defaultState;  // empty: the first state

 protected:
  void enterState(const std::string& name);
  const AnimState* findState(const std::string& name) const;
  void takeTransition();
  void sample(const AnimClip& clip, float time);
  void fireEvents(const AnimClip& clip, float from, float to, bool inclusiveStart);
  void callEvent(const AnimEvent& e);
  void restoreAnimatedArm();

  std::map<std::string, bool> params_;
  float ikWeight_ = 0.0f;
  Vec3 ikGoal_{0.0f};
  Vec3 ikAim_{0.0f};
  std::string current_;
  float stateTime_ = 0.0f;
  bool justEntered_ = false;  // the next advance fires events at time 0 too

  // The arm as animation left it before the last IK solve, and as the solve
  // left it: bones no clip drives go back to the animated pose next frame,
  // so IK never builds on its own previous result.
  struct ArmPose {
    SceneObject* bone = nullptr;
    Quat animated;
    Quat solved;
  };
  std::vector<ArmPose> solvedArm_;
};

template <>
struct FieldCodec<std::map<std::string, bool>> {
  static std::string read(const nlohmann::json& v, ResolveContext&, std::map<std::string, bool>& out) {
    if (!v.is_object()) return "expected {\"name\": bool, ...}";
    std::map<std::string, bool> tmp;
    for (auto it = v.begin(); it != v.end(); ++it) {
      if (!it.value().is_boolean()) return "parameter " + it.key() + ": expected true or false";
      tmp[it.key()] = it.value().get<bool>();
    }
    out = std::move(tmp);
    return {};
  }
};

// {"path": "Arm", "property": "position"|"rotation"|"scale",
//  "keys": [[t, x, y, z], ...]}
template <>
struct FieldCodec<AnimTrack> {
  static std::string read(const nlohmann::json& v, ResolveContext& ctx, AnimTrack& out);
};

// {"time": 0.5, "op": "changeHealth", "type": "UserHealth"}
template <>
struct FieldCodec<AnimEvent> {
  static std::string read(const nlohmann::json& v, ResolveContext& ctx, AnimEvent& out);
};

// {"name", "length", "loop", "tracks": [...], "events": [...]}
template <>
struct FieldCodec<AnimClip> {
  static std::string read(const nlohmann::json& v, ResolveContext& ctx, AnimClip& out);
};

// {"name", "clip", "speed"}
template <>
struct FieldCodec<AnimState> {
  static std::string read(const nlohmann::json& v, ResolveContext& ctx, AnimState& out);
};

// {"from", "to", "when": {"param": bool}, "exitTime"}
template <>
struct FieldCodec<AnimTransition> {
  static std::string read(const nlohmann::json& v, ResolveContext& ctx, AnimTransition& out);
};

}  // namespace snow
