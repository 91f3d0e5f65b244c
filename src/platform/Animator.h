// The animator: bool parameters with scene defaults, a playback speed, and a
// humanoid bone map with a right-hand inverse-kinematics goal. Whenever its
// object is activated the parameters return to their defaults, so a form
// that was switched off mid-animation starts clean.
//
// States, transitions and keyframed clips are extended in Animator.cpp; the
// engine advances every live animator once a frame after the updates, then
// runs the IK pass.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/TypeRegistry.h"

namespace snow {

enum class HumanBone { RightUpperArm, RightLowerArm, RightHand };

class Animator : public Component {
 public:
  static void describe(TypeBuilder<Animator>& t);

  bool getBool(const std::string& name) const;
  void setBool(const std::string& name, bool value);
  bool hasParameter(const std::string& name) const { return params_.count(name) != 0; }
  float speed() const { return speed_; }
  void setSpeed(float s) { speed_ = s; }

  // Humanoid bones (child objects named in the scene); null if unmapped.
  SceneObject* boneTransform(HumanBone bone) const;
  void setIKPositionWeight(float weight) { ikWeight_ = weight; }
  void setIKPosition(Vec3 worldPosition) { ikGoal_ = worldPosition; }
  float ikPositionWeight() const { return ikWeight_; }
  Vec3 ikPosition() const { return ikGoal_; }

  // Called by the world when the animator becomes live.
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

 protected:
  std::map<std::string, bool> params_;
  float ikWeight_ = 0.0f;
  Vec3 ikGoal_{0.0f};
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

}  // namespace snow
