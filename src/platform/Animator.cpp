#include "platform/Animator.h"

#include "platform/SceneObject.h"

namespace snow {

void Animator::describe(TypeBuilder<Animator>& t) {
  t.field("parameters", &Animator::defaults)
      .field("speed", &Animator::speed_)
      .field("rightUpperArm", &Animator::rightUpperArm)
      .field("rightLowerArm", &Animator::rightLowerArm)
      .field("rightHand", &Animator::rightHand);
}

bool Animator::getBool(const std::string& name) const {
  auto it = params_.find(name);
  return it != params_.end() && it->second;
}

void Animator::setBool(const std::string& name, bool value) { params_[name] = value; }

SceneObject* Animator::boneTransform(HumanBone bone) const {
  switch (bone) {
    case HumanBone::RightUpperArm: return rightUpperArm;
    case HumanBone::RightLowerArm: return rightLowerArm;
    case HumanBone::RightHand: return rightHand;
  }
  return nullptr;
}

void Animator::onEnable() { params_ = defaults; }

void Animator::advance(float /*dt*/) {}

void Animator::solveIK() {}

}  // namespace snow
