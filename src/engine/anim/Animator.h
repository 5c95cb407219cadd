#pragma once
// Animator state: bool and float parameters, IK goals (position, rotation and weight per
// goal) and a look-at target. During the IK pass (frame step 6) the engine calls
// onAnimatorIK(0) on every component of the animator's object, then poses its HumanoidRig
// (if any) from the parameters and the IK goals.
#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace engine {

class HumanoidRig;

enum class AvatarIKGoal { LeftFoot = 0, RightFoot = 1, LeftHand = 2, RightHand = 3 };

class Animator : public Component {
 public:
  std::string controller;  // name of the state set, for the inspector
  bool ikPass = true;      // call onAnimatorIK

  void setBool(const std::string& name, bool v) {
    bool& b = bools_[name];
    if (v && !b) rises_[name] = ++riseCount_;
    b = v;
  }
  bool getBool(const std::string& name) const;
  void setFloat(const std::string& name, float v) {
    float& f = floats_[name];
    if (v > kFloatOn && !(f > kFloatOn)) rises_[name] = ++riseCount_;
    f = v;
  }
  // When a bool last turned true (a float rose above kFloatOn), as a count that only grows;
  // 0 if never. A pose set later wins over one set earlier.
  std::uint64_t lastRise(const std::string& name) const;
  static constexpr float kFloatOn = 0.05f;
  float getFloat(const std::string& name) const;
  const std::map<std::string, bool>& bools() const { return bools_; }
  const std::map<std::string, float>& floats() const { return floats_; }

  void setIKPosition(AvatarIKGoal g, const Vec3& p) { goal(g).position = p; }
  void setIKRotation(AvatarIKGoal g, const Quat& q) { goal(g).rotation = q; }
  void setIKPositionWeight(AvatarIKGoal g, float w) { goal(g).positionWeight = w; }
  void setIKRotationWeight(AvatarIKGoal g, float w) { goal(g).rotationWeight = w; }
  Vec3 getIKPosition(AvatarIKGoal g) const { return goal(g).position; }
  Quat getIKRotation(AvatarIKGoal g) const { return goal(g).rotation; }
  float getIKPositionWeight(AvatarIKGoal g) const { return goal(g).positionWeight; }
  float getIKRotationWeight(AvatarIKGoal g) const { return goal(g).rotationWeight; }
  void setLookAtPosition(const Vec3& p) { lookAt_ = p; }
  void setLookAtWeight(float w) { lookAtWeight_ = w; }
  Vec3 lookAtPosition() const { return lookAt_; }
  float lookAtWeight() const { return lookAtWeight_; }

  // The rig posed from these parameters after each IK pass (HumanoidRig sets itself).
  void setRig(HumanoidRig* r) { rig_ = r; }
  HumanoidRig* rig() const { return rig_; }

  void onEnable() override;
  void onDisable() override;

  static void reflect(TypeBuilder<Animator>& t) {
    t.field("controller", &Animator::controller).field("ikPass", &Animator::ikPass);
  }

 private:
  struct Goal {
    Vec3 position{0.0f};
    Quat rotation{1, 0, 0, 0};
    float positionWeight = 0.0f;  // [0, 1]
    float rotationWeight = 0.0f;  // [0, 1]
  };
  std::map<std::string, bool> bools_;
  std::map<std::string, float> floats_;
  std::map<std::string, std::uint64_t> rises_;
  std::uint64_t riseCount_ = 0;
  HumanoidRig* rig_ = nullptr;
  std::array<Goal, 4> goals_{};
  Vec3 lookAt_{0.0f};
  float lookAtWeight_ = 0.0f;  // [0, 1]
  Goal& goal(AvatarIKGoal g) { return goals_[static_cast<std::size_t>(g)]; }
  const Goal& goal(AvatarIKGoal g) const { return goals_[static_cast<std::size_t>(g)]; }
};

}  // namespace engine
