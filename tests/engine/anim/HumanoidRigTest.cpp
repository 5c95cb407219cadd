// A jointed figure posed from its animator: which pose wins, the blend, a stride that keeps
// pace with the ground, and the head and hands turned by the IK goals.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/HumanoidRig.h"
#include "engine/runtime/Engine.h"

using namespace engine;

namespace {

// A standing figure whose joint positions are relative to their parents: the hips are at 0.9, the
// spine at 0.95, the head at 1.55 and the shoulders at 1.45. Hands are not objects; a hand is the
// point one forearm length below its elbow.
struct Figure {
  Engine engine;
  GameObject* root = nullptr;
  Animator* anim = nullptr;
  HumanoidRig* rig = nullptr;
  Figure() {
    engine.scenes().registerScene("F", [&](Scene& s) {
      root = s.createObject("Figure");
      anim = root->addComponent<Animator>();
      rig = root->addComponent<HumanoidRig>();
      auto joint = [&](const char* name, GameObject* parent, const Vec3& at) {
        GameObject* j = s.createObject(name, parent);
        j->setLocalPosition(at);
        return j;
      };
      rig->hips = joint("Hips", root, {0, 0.9f, 0});
      rig->spine = joint("Spine", rig->hips, {0, 0.05f, 0});
      rig->head = joint("Head", rig->spine, {0, 0.6f, 0});
      rig->shoulderL = joint("ShoulderL", rig->spine, {-0.22f, 0.5f, 0});
      rig->elbowL = joint("ElbowL", rig->shoulderL, {0, -0.28f, 0});
      rig->shoulderR = joint("ShoulderR", rig->spine, {0.22f, 0.5f, 0});
      rig->elbowR = joint("ElbowR", rig->shoulderR, {0, -0.28f, 0});
      rig->hipL = joint("HipL", rig->hips, {-0.1f, 0, 0});
      rig->kneeL = joint("KneeL", rig->hipL, {0, -0.45f, 0});
      rig->hipR = joint("HipR", rig->hips, {0.1f, 0, 0});
      rig->kneeR = joint("KneeR", rig->hipR, {0, -0.45f, 0});
      rig->forearmLength = 0.28f;
      rig->idleParams = {"Idle"};
      // Either name asks for the walk pose.
      rig->walkParams = {"walk", "Move"};
      rig->sitParams = {"Sit"};
    });
    std::string err;
    EXPECT_TRUE(engine.scenes().loadSceneNow("F", err));
  }
  // Moves the root before each frame, so the rig sees a ground speed of step * 60 units per
  // second.
  void frames(int n, const Vec3& step = Vec3(0.0f)) {
    for (int i = 0; i < n; ++i) {
      root->setPosition(root->position() + step);
      engine.frame(1.0 / 60);
    }
  }
};

TEST(HumanoidRig, ThePoseAskedForLastWins) {
  using P = HumanoidRig::Pose;
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, bool>> bools;  // set in this order
    float forward;
    P expected;
  };
  const Case cases[] = {
      {"nothing: idle", {}, 0.0f, P::Idle},
      {"walk after idle", {{"Idle", true}, {"walk", true}}, 0.0f, P::Walk},
      {"idle after walk", {{"walk", true}, {"Idle", true}}, 0.0f, P::Idle},
      {"sit after walk, walk still on", {{"walk", true}, {"Move", true}, {"Sit", true}}, 0.0f, P::Sit},
      {"sit cleared again", {{"walk", true}, {"Sit", true}, {"Sit", false}}, 0.0f, P::Walk},
      {"Forward walks", {}, 0.5f, P::Walk},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Figure f;
    // The order of these calls is the input under test, which is why the parameters are kept in a
    // list. Clearing Sit falls back to walk, which is still on.
    for (const auto& [n, v] : c.bools) f.anim->setBool(n, v);
    f.anim->setFloat("Forward", c.forward);
    EXPECT_EQ(f.rig->wantedPose(*f.anim), c.expected);
  }
}

TEST(HumanoidRig, BlendsIntoAPoseOverItsBlendTime) {
  Figure f;
  f.rig->blendTime = 0.3f;
  f.anim->setBool("Sit", true);
  f.frames(9);  // 0.15 s
  // Half of the 0.3 s blend. One frame is worth about 0.056, so the tolerance of 0.02 also catches
  // a blend that is a frame early or late.
  EXPECT_NEAR(f.rig->weight(HumanoidRig::Pose::Sit), 0.5f, 0.02f);
  // 21 frames make 0.35 s, past the end of the blend, so the weight has to stop at exactly 1.
  f.frames(12);
  EXPECT_FLOAT_EQ(f.rig->weight(HumanoidRig::Pose::Sit), 1.0f);
  // The thigh is 0.45 long, so full sitting brings the hips from 0.9 to about 0.45, below the
  // limit of 0.5.
  EXPECT_LT(f.rig->hips->localPosition().y, 0.9f - 0.4f);  // sat down by a thigh's length
  EXPECT_LT(f.rig->kneeL->position().z - f.rig->hipL->position().z, -0.0f + 0.5f);
}

TEST(HumanoidRig, StrideKeepsPaceWithTheGround) {
  struct Case {
    float speed;  // [units per s]
  };
  for (const Case c : {Case{0.6f}, Case{1.4f}}) {
    SCOPED_TRACE(c.speed);
    Figure f;
    f.rig->stride = 1.4f;
    f.anim->setBool("walk", true);
    f.frames(120, Vec3(0, 0, c.speed / 60.0f));
    // The cycle turns once per stride covered, counted from its first frame (119 steps on).
    const float covered = c.speed * 119.0f / 60.0f;
    // At 1.4 units per second the figure covers 2.78 units, or 1.98 strides, which is 12.46
    // radians. The phase therefore keeps growing and is not wrapped at one turn.
    EXPECT_NEAR(f.rig->phase(), covered / 1.4f * 2.0f * 3.14159265f, 0.01f);
    EXPECT_NEAR(f.rig->groundSpeed(), c.speed, 0.02f);
  }
  Figure still;
  still.anim->setBool("walk", true);
  still.frames(60);
  // The walk parameter alone must not advance the cycle; only movement of the root does.
  EXPECT_EQ(still.rig->phase(), 0.0f);
  EXPECT_NEAR(still.rig->hipL->localEulerAngles().x, 0.0f, 1e-3f);  // the walk pose, standing, stands
}

TEST(HumanoidRig, HeadAndHandsFollowTheIKGoals) {
  Figure f;
  const Vec3 look(3, 1.6f, 0.5f);  // to its right
  // About 0.51 from the right shoulder at (0.22, 1.45, 0). The arm is 0.56 long, so the hand can
  // get there with a bent elbow.
  const Vec3 cup(0.35f, 1.1f, 0.35f);
  f.anim->setLookAtPosition(look);
  f.anim->setLookAtWeight(1.0f);
  f.anim->setIKPosition(AvatarIKGoal::RightHand, cup);
  f.anim->setIKPositionWeight(AvatarIKGoal::RightHand, 1.0f);
  f.frames(2);
  const Vec3 facing = f.rig->head->forward();
  // Compares headings only, with height left out. The target is about 80 degrees to the side, and
  // a dot product above 0.95 lets the head miss it by up to about 18 degrees.
  EXPECT_GT(glm::dot(glm::normalize(Vec2(facing.x, facing.z)), glm::normalize(Vec2(look.x, look.z - 0.0f))), 0.95f);
  const Vec3 hand = f.rig->elbowR->transformPoint({0, -0.28f, 0});
  EXPECT_LT(glm::distance(hand, cup), 0.02f);
  // Only the weights change; the goal positions stay set. One frame has to be enough to let go of
  // them.
  f.anim->setLookAtWeight(0.0f);
  f.anim->setIKPositionWeight(AvatarIKGoal::RightHand, 0.0f);
  f.frames(1);
  EXPECT_NEAR(f.rig->head->forward().z, 1.0f, 1e-3f);
  // An arm hanging straight down leaves the hand about 0.43 from the cup, well clear of the limit.
  EXPECT_GT(glm::distance(f.rig->elbowR->transformPoint({0, -0.28f, 0}), cup), 0.2f);
}

}  // namespace
