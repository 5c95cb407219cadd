#include "ControlsPanel.h"

namespace levelgen {

// The section's rows come with the key and pad bindings; until then the tab is empty.
void addControlsSection(Obj& page, const std::string& idPrefix) {
  (void)page;
  (void)idPrefix;
}

}  // namespace levelgen
