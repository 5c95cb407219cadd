/*
 * Compares the bell with the signal on each update and acts only on a difference, so a bell
 * already playing is not restarted.
 */
#include "trackside/CrossingBell.h"

#include "trackside/TrafficManager.h"

namespace trackside {

void CrossingBell::update() {
  if (!manager || !bell) {
    faults_.report(*this, manager ? "bell" : "manager", "is missing");
    return;
  }
  const bool closed = manager->closed() && manager->currentSignal() == signalIndex;
  if (closed && !bell->isPlaying()) bell->play();
  else if (!closed && bell->isPlaying()) bell->stop();
}

}  // namespace trackside
