/*
 * Keeps a camera's viewport fitted to an interface widget. place() runs on enabling and again
 * every late update, matching the camera and the frame to the visibility of the frame's parent,
 * then applying the rectangle from viewportOf().
 */
#include "trackside/CrashInset.h"

#include <vector>

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiOptions.h"

namespace trackside {

std::optional<engine::Vec4> CrashInset::viewportOf(const engine::GameObject& frame, engine::Vec2 screenSize) {
  // The chain from the canvas down to the frame, laid out as the interface lays it out.
  std::vector<const engine::RectTransform*> chain;
  const engine::GameObject* o = &frame;
  for (; o && !o->getComponent<engine::Canvas>(); o = o->parent())
    if (auto* rt = o->getComponent<engine::RectTransform>()) chain.push_back(rt);
  if (!o || chain.empty() || screenSize.x <= 0 || screenSize.y <= 0) return std::nullopt;
  const engine::UiScaling sc = engine::uiScaling(screenSize);
  engine::Rect r{engine::Vec2(0.0f), sc.canvasSize};
  // The chain was gathered from the frame upwards, so it is walked backwards: each rectangle is
  // laid out inside its parent's.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) r = (*it)->rectIn(r);
  // Canvas units become pixels, then fractions: x 100 at scale 2 on a 1000 pixel wide screen gives
  // 0.2.
  const engine::Vec2 at = r.min * sc.scale / screenSize, size = r.size() * sc.scale / screenSize;
  return engine::Vec4(at.x, at.y, size.x, size.y);
}

void CrashInset::onEnable() { place(); }

void CrashInset::lateUpdate() { place(); }

void CrashInset::onDisable() {
  if (frame) frame->setActive(false);
}

void CrashInset::place() {
  auto* cam = getComponent<engine::Camera>();
  if (!frame || !cam) {
    faults_.report(*this, frame ? "Camera" : "frame", frame ? "the inset's object has no camera" : "is missing");
    return;
  }
  // The parent is asked because place() itself switches the frame off; testing the frame would
  // keep it hidden for good.
  const bool shown = frame->parent() && frame->parent()->activeInHierarchy();
  if (frame->activeSelf() != shown) frame->setActive(shown);
  cam->setEnabled(shown);
  const engine::UiOptions* ui = engine::UiOptions::current();
  // Without a rectangle the camera keeps its previous viewport.
  if (const auto vp = viewportOf(*frame, ui ? ui->screenSize : engine::Vec2(1280.0f, 720.0f))) cam->viewport = *vp;
}

}  // namespace trackside
