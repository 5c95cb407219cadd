#pragma once
// Poses a jointed figure from its Animator: idle, walk and sit, blended over blendTime. Which
// animator parameters ask for which pose is scene data (bools, and a float that means walking
// while above Animator::kFloatOn); of the poses asked for, the one asked for last wins, and
// with none asked for the figure stands idle. The walk cycle advances with the distance the
// figure covers over the ground, so its feet keep pace with however it is moved; standing
// still in the walk pose it stands. After the pose, the Animator's IK goals turn the head to
// the look-at target and reach the hands for theirs (two-bone arms; hand rotation unused).
//
// The joints are plain objects: each limb joint hangs its limb along its local -Y; rotating a
// joint about +X by a positive angle swings the limb backwards.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace engine {

class Animator;

class HumanoidRig : public Component {
 public:
  GameObject* hips = nullptr;
  GameObject* spine = nullptr;
  GameObject* head = nullptr;
  GameObject* shoulderL = nullptr;
  GameObject* elbowL = nullptr;
  GameObject* shoulderR = nullptr;
  GameObject* elbowR = nullptr;
  GameObject* hipL = nullptr;
  GameObject* kneeL = nullptr;
  GameObject* hipR = nullptr;
  GameObject* kneeR = nullptr;
  float forearmLength = 0.3f;  // elbow to the hand's centre, in the elbow's units
  float stride = 1.4f;         // one full walk cycle (two steps), [units over the ground]
  float blendTime = 0.3f;      // [s]
  std::vector<std::string> idleParams{"Idle"};
  std::vector<std::string> walkParams{"walk"};
  std::vector<std::string> sitParams{"Sit"};
  std::string speedParam = "Forward";

  enum class Pose { Idle = 0, Walk = 1, Sit = 2 };
  Pose wantedPose(const Animator& a) const;
  float weight(Pose p) const { return weights_[static_cast<int>(p)]; }
  float phase() const { return phase_; }         // [rad], grows with the distance walked
  float groundSpeed() const { return speed_; }   // [units per s], smoothed

  void pose(const Animator& a, float dt);  // called by the animation system after the IK pass

  void onEnable() override;
  void onDisable() override;

  static void reflect(TypeBuilder<HumanoidRig>& t) {
    using R = HumanoidRig;
    const FieldRules need{.required = true, .minCount = 0, .min = {}, .max = {}};
    t.field("hips", &R::hips, need).field("spine", &R::spine, need).field("head", &R::head, need)
        .field("shoulderL", &R::shoulderL, need).field("elbowL", &R::elbowL, need)
        .field("shoulderR", &R::shoulderR, need).field("elbowR", &R::elbowR, need)
        .field("hipL", &R::hipL, need).field("kneeL", &R::kneeL, need)
        .field("hipR", &R::hipR, need).field("kneeR", &R::kneeR, need)
        .field("forearmLength", &R::forearmLength, {.min = 0.01, .max = 10})
        .field("stride", &R::stride, {.min = 0.1, .max = 20})
        .field("blendTime", &R::blendTime, {.min = 0, .max = 5})
        .field("idleParams", &R::idleParams).field("walkParams", &R::walkParams)
        .field("sitParams", &R::sitParams).field("speedParam", &R::speedParam);
  }

 private:
  float weights_[3] = {1.0f, 0.0f, 0.0f};
  float phase_ = 0.0f;
  float speed_ = 0.0f;
  float clock_ = 0.0f;  // [s] the idle sway's own time
  Vec3 lastPos_{0.0f};
  bool hasLast_ = false;
  float hipsRestY_ = -1.0f;  // the hips' local height as built; < 0 until first posed
  void reachArm(GameObject* shoulder, GameObject* elbow, const Vec3& target, float w, float side);
  void lookAt(const Vec3& target, float w);
};

}  // namespace engine
