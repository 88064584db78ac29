// Keeps a UI rectangle clear of the two banner slots that the gameplay panels put
// up (the 300x250 bottom-left and the 320x100 top-left slot, drawn 1:1 in screen
// pixels whatever the screen's size, so their size in dp changes with the screen).
//
// Every frame it moves its object's UiRect (it writes the offset only):
//   RightOfSlots  centres the rectangle across the band between the slots' right
//                 edge and the screen's right edge (panel cards; Center anchor)
//   BelowSlots    puts a TopLeft-anchored rectangle under the top-left slot (the
//                 heads-up display's top-left corner)
//   BelowTopBanner puts a Top-anchored rectangle under the kept 320x50 banner at
//                 the top centre (headings of the front-end screens, the timer
//                 plates of the heads-up display); baseOffset.y is added below it
//   ClearOfTopBanner keeps a rectangle at its baseOffset, and moves it down under
//                 the kept banner only while the two would overlap across (the
//                 title's corner buttons, which a narrow upright screen brings
//                 under the banner)
#pragma once

#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/render/Draw2D.h"

namespace seabed {

// The slots in pixels (origin bottom left) on a screen of that size.
std::vector<sb::render::Rect> gameplayBannerSlots(sb::Vec2 screenPx);
// The kept banner's slot (320x50 at the top centre, 1:1 in pixels, origin bottom
// left): up from the title on, in every scene.
sb::render::Rect topBannerSlot(sb::Vec2 screenPx);

class BannerSafe : public sb::Component {
  SB_COMPONENT(BannerSafe)

 public:
  enum Mode { RightOfSlots = 0, BelowSlots = 1, BelowTopBanner = 2, ClearOfTopBanner = 3 };
  int mode = RightOfSlots;
  float margin = 12;    // dp between a slot and the rectangle
  sb::Vec2 baseOffset;  // dp: the offset the rectangle keeps along the other axis

  void onEnable() override { place(); }
  void onLateFrame() override { place(); }
  // Moves the rectangle now (also for tests that lay out without running frames).
  void place();
};

// Adds a BelowTopBanner keeper to o (a Top-anchored rectangle) and places it now:
// base.x across, base.y (negative: further down) below the banner's slot.
void keepBelowTopBanner(sb::Object o, sb::Vec2 base = {}, float margin = 6);
// Adds a ClearOfTopBanner keeper to o (keeping its offset while clear of the
// banner); nothing when o has no UiRect or already keeps clear of a slot.
void keepClearOfTopBanner(sb::Object o, float margin = 6);
// The same for each child of parent anchored at a top corner.
void keepCornersClearOfTopBanner(sb::Object parent, float margin = 6);
// The same for a shadowed label (the child name of parent and its "Shadow" copy,
// which keeps its 2 dp drop).
void keepHeadingBelowTopBanner(sb::Object parent, const std::string& name, float down = 0);

}  // namespace seabed
