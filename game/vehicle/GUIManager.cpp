/*
 * Moves an index through the vehicles on arrow presses and shows the one it lands on; an empty
 * list is left alone.
 */
#include "game/vehicle/GUIManager.h"

#include "engine/input/Input.h"

namespace seabed {

SB_REFLECT(GUIManager) {
  r.field("bikes", &GUIManager::bikes).field("curBikeNo", &GUIManager::curBikeNo);
  r.op("SetBike", &GUIManager::SetBike);
}

void GUIManager::onStart() {
  if (!bikes.empty()) SetBike(curBikeNo);
}

void GUIManager::onFrame() {
  if (bikes.empty()) return;
  if (sb::input::keyDown("right")) {
    if (++curBikeNo >= bikes.size()) curBikeNo = 0;
    SetBike(curBikeNo);
  }
  if (sb::input::keyDown("left")) {
    if (--curBikeNo < 0) curBikeNo = bikes.size() - 1;
    SetBike(curBikeNo);
  }
}

// The index is not stored: callers here set curBikeNo first, and it must lie within bikes.
void GUIManager::SetBike(int index) {
  for (sb::Object b : bikes) b.setActive(false);
  bikes[index].setActive(true);
}

}  // namespace seabed
