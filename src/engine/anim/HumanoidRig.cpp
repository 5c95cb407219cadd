/*
 * Poses a jointed figure in code, without clips. Each frame it measures how far the object moved,
 * picks idle, walk or sit from the animator's parameters, and shifts three weights towards that
 * choice. The three poses are mixed by weight and written to the joints, and then the head look
 * and the arm reaches are laid over the result. That order matters, because both blend from the
 * rotations just written. Index 0 is idle, 1 walk and 2 sit throughout.
 */
#include "engine/anim/HumanoidRig.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"

namespace engine {
namespace {

constexpr float kPi = 3.14159265f;
constexpr float kWalkSpeed = 0.8f;  // ground speed of a full stride swing, [units per s]

// Joint angles in degrees about X (Z for the arms' spread), one set per pose.
struct Angles {
  float hipsDrop = 0, spine = 0, head = 0;
  float shoulderL = 0, shoulderR = 0, elbowL = 0, elbowR = 0, spread = 0;
  float hipL = 0, hipR = 0, kneeL = 0, kneeR = 0;
  float bob = 0;  // hips up, [units]
};

Angles idlePose(float t) {
  Angles a;
  const float breathe = std::sin(t * 1.7f);
  a.spine = 1.5f * breathe;
  a.shoulderL = a.shoulderR = 3.0f;
  a.elbowL = a.elbowR = -8.0f;
  a.spread = 4.0f + breathe;
  a.kneeL = a.kneeR = 2.0f;
  return a;
}

// A phase of 2 pi is one full stride, and amount scales the swing from standing (0) to full (1).
// Arms and legs of one side swing opposite ways.
Angles walkPose(float phase, float amount) {
  Angles a;
  const float s = std::sin(phase), c = std::cos(phase);
  a.spine = -4.0f * amount;
  a.hipL = -28.0f * amount * s;
  a.hipR = 28.0f * amount * s;
  // The knee folds while its leg swings forwards, and stays nearly straight in support.
  a.kneeL = amount * (6.0f + 48.0f * std::max(0.0f, c));
  // Cosine is the rate of the hip's sine: at phase 0 and full amount the left knee is at 54
  // degrees and the right at 6.
  a.kneeR = amount * (6.0f + 48.0f * std::max(0.0f, -c));
  a.shoulderL = 22.0f * amount * s;
  a.shoulderR = -22.0f * amount * s;
  a.elbowL = -12.0f - 14.0f * amount * std::max(0.0f, -s);
  a.elbowR = -12.0f - 14.0f * amount * std::max(0.0f, s);
  a.spread = 5.0f;
  // Peaks twice per stride, as the legs pass each other.
  a.bob = 0.03f * amount * std::fabs(c);
  return a;
}

Angles sitPose() {
  Angles a;
  a.hipsDrop = 1.0f;  // of the thigh's length
  a.spine = -4.0f;
  a.hipL = a.hipR = -88.0f;
  a.kneeL = a.kneeR = 88.0f;
  a.shoulderL = a.shoulderR = -22.0f;
  a.elbowL = a.elbowR = -52.0f;
  a.spread = 8.0f;
  return a;
}

// The weights must add up to 1. A field added to Angles has to be listed here too, or it stays at
// 0 in the mix.
Angles mix(const Angles& x, const Angles& y, const Angles& z, const float* w) {
  Angles o;
  auto m = [&](float Angles::*f) { o.*f = x.*f * w[0] + y.*f * w[1] + z.*f * w[2]; };
  for (auto f : {&Angles::hipsDrop, &Angles::spine, &Angles::head, &Angles::shoulderL, &Angles::shoulderR,
                 &Angles::elbowL, &Angles::elbowR, &Angles::spread, &Angles::hipL, &Angles::hipR, &Angles::kneeL,
                 &Angles::kneeR, &Angles::bob})
    m(f);
  return o;
}

Quat aboutX(float deg) { return glm::angleAxis(glm::radians(deg), Vec3(1, 0, 0)); }
Quat aboutZ(float deg) { return glm::angleAxis(glm::radians(deg), Vec3(0, 0, 1)); }

void setRot(GameObject* j, const Quat& q) {
  if (j) j->setLocalRotation(q);
}

// The shortest turn taking unit vector a onto unit vector b.
Quat fromTo(const Vec3& a, const Vec3& b) {
  const float d = glm::dot(a, b);
  if (d > 0.99999f) return Quat(1, 0, 0, 0);
  // For opposite vectors the cross product vanishes and gives no axis, so a half turn about X is
  // used.
  if (d < -0.99999f) return glm::angleAxis(kPi, Vec3(1, 0, 0));
  // Adding 1 to the dot product halves the angle: for a right angle, (1, axis) normalizes to
  // (0.707, 0.707 axis).
  return glm::normalize(Quat(1.0f + d, glm::cross(a, b)));
}

bool anyTrue(const Animator& a, const std::vector<std::string>& names, std::uint64_t& rise) {
  bool on = false;
  for (const std::string& n : names) {
    if (a.getBool(n)) {
      on = true;
      rise = std::max(rise, a.lastRise(n));
    }
  }
  return on;
}

}  // namespace

void HumanoidRig::onEnable() {
  if (auto* a = getComponent<Animator>()) a->setRig(this);
  // Movement made while disabled must not count as one huge step.
  hasLast_ = false;
}

void HumanoidRig::onDisable() {
  // Another rig may have taken the animator over since, and its link is left alone.
  if (auto* a = getComponent<Animator>(); a && a->rig() == this) a->setRig(nullptr);
}

HumanoidRig::Pose HumanoidRig::wantedPose(const Animator& a) const {
  std::uint64_t rise[3] = {0, 0, 0};
  bool on[3];
  on[0] = anyTrue(a, idleParams, rise[0]);
  on[1] = anyTrue(a, walkParams, rise[1]);
  if (!speedParam.empty() && a.getFloat(speedParam) > Animator::kFloatOn) {
    on[1] = true;
    rise[1] = std::max(rise[1], a.lastRise(speedParam));
  }
  on[2] = anyTrue(a, sitParams, rise[2]);
  int best = 0;
  std::uint64_t when = 0;
  for (int i = 0; i < 3; ++i) {
    // The latest rise wins: walk risen at 3 and sit at 5 gives sit, and walk again once sit turns
    // off. With nothing on, idle stays.
    if (on[i] && rise[i] >= when) {
      best = i;
      when = rise[i];
    }
  }
  return static_cast<Pose>(best);
}

void HumanoidRig::pose(const Animator& a, float dt) {
  // Ground speed from how far the figure moved, smoothed over about 0.15 s.
  const Vec3 here = gameObject().position();
  if (hasLast_ && dt > 0.0f) {
    const float moved = glm::length(Vec2(here.x - lastPos_.x, here.z - lastPos_.z));
    const float k = std::min(1.0f, dt / 0.15f);
    // The cap of 20 keeps a jump in position from blowing up the smoothed speed.
    speed_ += (std::min(moved / dt, 20.0f) - speed_) * k;
    const float scale = std::max(gameObject().localScale().y, 0.1f);
    // The phase follows distance, not time, so the feet keep pace with the ground. Wrapping after
    // 64 whole strides leaves sine and cosine unbroken.
    phase_ = std::fmod(phase_ + moved / (stride * scale) * 2.0f * kPi, 2.0f * kPi * 64.0f);
  }
  lastPos_ = here;
  hasLast_ = true;

  const int want = static_cast<int>(wantedPose(a));
  const float step = blendTime > 0.0f ? dt / blendTime : 1.0f;
  for (int i = 0; i < 3; ++i) {
    const float target = i == want ? 1.0f : 0.0f;
    weights_[i] += std::clamp(target - weights_[i], -step, step);
  }
  const float sum = weights_[0] + weights_[1] + weights_[2];
  // Switching to sit halfway between idle and walk with a step of 0.1 gives 0.4, 0.4 and 0.1, a
  // sum of 0.9, so the weights are scaled back to 1.
  const float w[3] = {weights_[0] / sum, weights_[1] / sum, weights_[2] / sum};
  const float amount = std::clamp(speed_ / kWalkSpeed, 0.0f, 1.0f);
  clock_ += dt;
  const Angles p = mix(idlePose(clock_), walkPose(phase_, amount), sitPose(), w);

  if (hips) {
    // The rest height is read before the first write, because afterwards the local y already
    // contains drop and bob.
    if (hipsRestY_ < 0.0f) hipsRestY_ = hips->localPosition().y;
    const float thigh = kneeL ? glm::length(kneeL->localPosition()) : 0.45f;
    Vec3 at = hips->localPosition();
    at.y = hipsRestY_ - p.hipsDrop * thigh + p.bob;
    hips->setLocalPosition(at);
  }
  setRot(spine, aboutX(p.spine));
  // Starts the head from neutral each frame; otherwise a partial look weight would creep on to the
  // full turn.
  setRot(head, Quat(1, 0, 0, 0));
  setRot(shoulderL, aboutX(p.shoulderL) * aboutZ(-p.spread));
  setRot(shoulderR, aboutX(p.shoulderR) * aboutZ(p.spread));
  setRot(elbowL, aboutX(p.elbowL));
  setRot(elbowR, aboutX(p.elbowR));
  setRot(hipL, aboutX(p.hipL));
  setRot(hipR, aboutX(p.hipR));
  setRot(kneeL, aboutX(p.kneeL));
  setRot(kneeR, aboutX(p.kneeR));

  if (a.lookAtWeight() > 0.0f) lookAt(a.lookAtPosition(), a.lookAtWeight());
  reachArm(shoulderL, elbowL, a.getIKPosition(AvatarIKGoal::LeftHand), a.getIKPositionWeight(AvatarIKGoal::LeftHand), -1.0f);
  reachArm(shoulderR, elbowR, a.getIKPosition(AvatarIKGoal::RightHand), a.getIKPositionWeight(AvatarIKGoal::RightHand), 1.0f);
}

// Turns the head towards the target, no further than a neck allows.
void HumanoidRig::lookAt(const Vec3& target, float w) {
  if (!head || !head->parent()) return;
  const Mat4 toParent = glm::inverse(head->parent()->localToWorld());
  const Vec3 d = Vec3(toParent * Vec4(target, 1.0f)) - head->localPosition();
  if (glm::length(d) < 1e-4f) return;
  const float yaw = std::clamp(std::atan2(d.x, d.z), glm::radians(-75.0f), glm::radians(75.0f));
  // A positive turn about X tips the face down, hence the minus for a target above.
  const float pitch = std::clamp(-std::atan2(d.y, glm::length(Vec2(d.x, d.z))), glm::radians(-40.0f), glm::radians(40.0f));
  const Quat want = glm::angleAxis(yaw, Vec3(0, 1, 0)) * glm::angleAxis(pitch, Vec3(1, 0, 0));
  head->setLocalRotation(glm::slerp(head->localRotation(), want, std::clamp(w, 0.0f, 1.0f)));
}

// Two-bone reach in the shoulder's parent space; the elbow bends back and out.
void HumanoidRig::reachArm(GameObject* shoulder, GameObject* elbow, const Vec3& target, float w, float side) {
  if (w <= 0.0f || !shoulder || !elbow || !shoulder->parent()) return;
  const Mat4 toParent = glm::inverse(shoulder->parent()->localToWorld());
  const Vec3 t = Vec3(toParent * Vec4(target, 1.0f)) - shoulder->localPosition();
  const float upper = glm::length(elbow->localPosition());
  const float lower = forearmLength;
  const float reach = upper + lower;
  // Keeps the triangle solvable: bones of 0.3 and 0.25 allow 0.051 to 0.549, so a target further
  // away gets an almost straight arm pointing at it.
  const float dist = std::clamp(glm::length(t), std::fabs(upper - lower) + 1e-3f, reach - 1e-3f);
  if (glm::length(t) < 1e-4f || upper <= 0.0f) return;
  const Vec3 dir = glm::normalize(t);
  Vec3 pole = glm::normalize(Vec3(0.4f * side, -0.3f, -1.0f));
  Vec3 perp = pole - glm::dot(pole, dir) * dir;
  // When the target lies along the pole there is no sideways part left, so straight down picks the
  // bend instead.
  if (glm::length(perp) < 1e-4f) perp = Vec3(0, -1, 0) - glm::dot(Vec3(0, -1, 0), dir) * dir;
  perp = glm::normalize(perp);
  // Law of cosines for the angle at the shoulder: upper 3, lower 4 and distance 5 give 18 / 30 =
  // 0.6, about 53 degrees.
  const float cosS = std::clamp((upper * upper + dist * dist - lower * lower) / (2.0f * upper * dist), -1.0f, 1.0f);
  const float s = std::acos(cosS);
  const Vec3 elbowAt = upper * (std::cos(s) * dir + std::sin(s) * perp);
  const Vec3 hand = dir * dist;
  const Quat upperRot = fromTo(Vec3(0, -1, 0), glm::normalize(elbowAt));
  // The elbow's rotation is relative to the upper arm, so the forearm's direction is first taken
  // into that frame.
  const Vec3 lowerDir = glm::inverse(upperRot) * glm::normalize(hand - elbowAt);
  const Quat lowerRot = fromTo(Vec3(0, -1, 0), lowerDir);
  const float k = std::clamp(w, 0.0f, 1.0f);
  shoulder->setLocalRotation(glm::slerp(shoulder->localRotation(), upperRot, k));
  elbow->setLocalRotation(glm::slerp(elbow->localRotation(), lowerRot, k));
}

}  // namespace engine
