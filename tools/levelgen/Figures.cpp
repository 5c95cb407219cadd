/*
 * Builds a jointed figure out of coloured boxes. The joints are plain objects that only hold a
 * position, nested as root, hips, then spine with head and arms, and hips with the legs; the boxes
 * hang from them, so turning a joint carries along everything below it. buildFigure() ends by
 * adding an animator and a rig whose references find the joints by id, which makes the id suffixes
 * in the helpers and in the joint table one shared list.
 */
#include "Figures.h"

namespace levelgen {
namespace {

// A figure 1.75 tall at scale 1: hips at 0.92, shoulders at 1.46, crown at 1.75.
constexpr double kHipHeight = 0.92;
// Thigh and shin have to fit the hip height: 0.92 - 0.02 - 0.44 - 0.42 - 0.02 puts the shoe's
// centre at 0.02, so the feet stand near the root's own height.
constexpr double kThigh = 0.44;
constexpr double kShin = 0.42;
constexpr double kUpperArm = 0.28;
constexpr double kForearm = 0.29;  // elbow to the hand's centre

Json box(const std::array<double, 4>& color) {
  Json m = component("MeshRenderer");
  m["mesh"] = "box";
  m["color"] = rgba(color);
  return m;
}

// `at` is the centre of the box and `size` its full extent, set as the object's scale. Boxes stay
// without children, because a child would be stretched by that scale.
Obj part(const std::string& id, const std::string& name, const glm::dvec3& at, const glm::dvec3& size,
         const std::array<double, 4>& color) {
  return Obj(id, name).pos(at).scale(size).add(box(color));
}

// Darkens the colour but leaves alpha as it is.
std::array<double, 4> shade(const std::array<double, 4>& c, double k) { return {c[0] * k, c[1] * k, c[2] * k, c[3]}; }

Obj head(const std::string& id, const FigureLook& l) {
  Obj h(id + "_head", "Head");
  h.pos({0, 0.56, 0});
  h.child(part(id + "_neck", "Neck", {0, 0.04, 0}, {0.1, 0.08, 0.1}, l.skin));
  h.child(part(id + "_face", "Face", {0, 0.18, 0}, {0.2, 0.24, 0.22}, l.skin));
  h.child(part(id + "_nose", "Nose", {0, 0.16, 0.12}, {0.04, 0.05, 0.04}, shade(l.skin, 0.9)));
  // The face's front lies at z = 0.11. The eyes are centred at 0.111 and 0.01 thick, so they stand
  // out by 0.006 instead of sinking into it.
  const std::array<double, 4> eye{0.08, 0.07, 0.07, 1};
  h.child(part(id + "_eyeL", "EyeL", {-0.05, 0.2, 0.111}, {0.035, 0.03, 0.01}, eye));
  h.child(part(id + "_eyeR", "EyeR", {0.05, 0.2, 0.111}, {0.035, 0.03, 0.01}, eye));
  // A cap replaces the hair altogether and takes the hair colour. Any style other than "cap",
  // "long" and "bun" ends up as plain short hair.
  if (l.hair_style == "cap") {
    h.child(part(id + "_cap", "Cap", {0, 0.3, 0}, {0.23, 0.07, 0.24}, l.hair));
    h.child(part(id + "_peak", "Peak", {0, 0.275, 0.15}, {0.2, 0.02, 0.1}, l.hair));
    return h;
  }
  h.child(part(id + "_hair", "Hair", {0, 0.3, -0.01}, {0.22, 0.07, 0.24}, l.hair));
  // Both lengths end at the same top, 0.29: long hair reaches down to -0.05, short hair to 0.11.
  h.child(part(id + "_hairBack", "HairBack", {0, l.hair_style == "long" ? 0.12 : 0.2, -0.1},
               {0.22, l.hair_style == "long" ? 0.34 : 0.18, 0.05}, l.hair));
  if (l.hair_style == "bun") h.child(part(id + "_bun", "Bun", {0, 0.3, -0.13}, {0.1, 0.1, 0.08}, l.hair));
  return h;
}

// The pieces meet without gaps: the upper arm ends at the elbow, 0.28 down, and the forearm ends
// 0.245 below that, where the hand begins.
Obj arm(const std::string& id, const std::string& side, double x, const FigureLook& l) {
  Obj shoulder(id + "_shoulder" + side, "Shoulder" + side);
  shoulder.pos({x, 0.48, 0});
  shoulder.child(part(id + "_upperArm" + side, "UpperArm" + side, {0, -0.13, 0}, {0.1, 0.3, 0.11}, l.top));
  Obj elbow(id + "_elbow" + side, "Elbow" + side);
  elbow.pos({0, -kUpperArm, 0});
  elbow.child(part(id + "_forearm" + side, "Forearm" + side, {0, -0.12, 0}, {0.085, 0.25, 0.09}, l.top));
  elbow.child(part(id + "_hand" + side, "Hand" + side, {0, -kForearm, 0}, {0.075, 0.09, 0.06}, l.skin));
  shoulder.child(std::move(elbow));
  return shoulder;
}

Obj leg(const std::string& id, const std::string& side, double x, const FigureLook& l) {
  Obj hip(id + "_hip" + side, "Hip" + side);
  hip.pos({x, -0.02, 0});
  // The extra 0.02 lets the thigh reach 0.01 past the hip and the knee. With a coat it takes the
  // coat's colour, so the coat seems to go on over the legs.
  hip.child(part(id + "_thigh" + side, "Thigh" + side, {0, -kThigh / 2, 0}, {0.15, kThigh + 0.02, 0.16},
                 l.coat ? l.top : l.legs));
  Obj knee(id + "_knee" + side, "Knee" + side);
  knee.pos({0, -kThigh, 0});
  knee.child(part(id + "_shin" + side, "Shin" + side, {0, -kShin / 2, 0}, {0.12, kShin, 0.13}, l.legs));
  knee.child(part(id + "_shoe" + side, "Shoe" + side, {0, -kShin - 0.02, 0.04}, {0.12, 0.07, 0.23}, l.shoes));
  hip.child(std::move(knee));
  return hip;
}

}  // namespace

BuiltFigure buildFigure(const std::string& id, const std::string& name, const FigureLook& l) {
  Obj root(id, name);
  // `height` is a factor and not a length: 1 keeps the measures above, 1.1 makes everything a
  // tenth larger.
  root.scale({l.height, l.height, l.height});
  Obj hips(id + "_hips", "Hips");
  hips.pos({0, kHipHeight, 0});
  hips.child(part(id + "_pelvis", "Pelvis", {0, 0.02, 0}, {0.34, 0.16, 0.2}, l.coat ? l.top : l.legs));
  Obj spine(id + "_spine", "Spine");
  spine.pos({0, 0.06, 0});
  spine.child(part(id + "_torso", "Torso", {0, 0.26, 0}, {0.38, 0.48, 0.22}, l.top));
  // Hangs from the spine, so it follows the upper body and not the legs. It ends at 0.92 + 0.06 -
  // 0.45 = 0.53, above the knees at 0.46.
  if (l.coat) spine.child(part(id + "_coat", "CoatTail", {0, -0.2, -0.01}, {0.4, 0.5, 0.24}, shade(l.top, 0.92)));
  spine.child(head(id, l));
  // At 0.245 the arm's inner side is at 0.195, just clear of the torso's side at 0.19.
  spine.child(arm(id, "L", -0.245, l));
  spine.child(arm(id, "R", 0.245, l));
  hips.child(std::move(spine));
  hips.child(leg(id, "L", -0.1, l));
  hips.child(leg(id, "R", 0.1, l));
  root.child(std::move(hips));

  Json anim = component("Animator");
  anim["controller"] = "passenger";
  anim["ikPass"] = true;
  Json rig = component("HumanoidRig");
  const std::pair<const char*, std::string> joints[] = {
      {"hips", "_hips"},         {"spine", "_spine"},       {"head", "_head"},   {"shoulderL", "_shoulderL"},
      {"elbowL", "_elbowL"},     {"shoulderR", "_shoulderR"}, {"elbowR", "_elbowR"}, {"hipL", "_hipL"},
      {"kneeL", "_kneeL"},       {"hipR", "_hipR"},         {"kneeR", "_kneeR"},
  };
  // A joint renamed in a helper must be renamed in the table too, or the rig refers to an id that
  // does not exist.
  for (const auto& [field, suffix] : joints) rig[field] = levelgen::ref(id + suffix);
  // The same constant places the hand, so the rig's forearm ends at the hand's centre. The
  // figure's scale is not included.
  rig["forearmLength"] = kForearm;
  rig["stride"] = 1.35;
  rig["blendTime"] = 0.3;
  rig["idleParams"] = Json::array({"Idle"});
  rig["walkParams"] = Json::array({"walk", "Move"});
  rig["sitParams"] = Json::array({"Sit"});
  rig["speedParam"] = "Forward";
  root.add(std::move(anim)).add(std::move(rig));
  // Returns the right elbow's id along with the figure, so the caller need not know how joint ids
  // are formed.
  return {std::move(root), id + "_elbowR"};
}

}  // namespace levelgen
