#include "engine/render/DebugDraw.h"

namespace engine {

// Hiding also requests the memory back, since clear() alone keeps capacity.
void DebugDraw::setVisible(bool v) {
  visible_ = v;
  if (!v) {
    lines_.clear();
    lines_.shrink_to_fit();
  }
}

}  // namespace engine
