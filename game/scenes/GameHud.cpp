#include "game/scenes/GameHud.h"

#include "game/scenes/GameUi.h"
#include "game/scenes/Layers.h"
#include "game/session/PauseKey.h"
#include "game/session/RingFeedback.h"
#include "game/session/SpeedReadout.h"

namespace seabed::gamehud {

using sb::Color;
using sb::Object;
using sb::ui::Anchor;

void speedReadout(Object canvas, const std::vector<Object>& cars) {
  Object plate = gameui::hudPlate(canvas, "Speed", {Anchor::BottomRight, {-24, 188}, {150, 52}});
  auto& r = plate.add<SpeedReadout>();
  r.cars = cars;
  auto& kit = gameui::kit();
  // The value's box ends at 6 + 78 = 84 dp and the unit's starts at 150 - 8 - 54 = 88 dp. Right
  // alignment makes extra digits grow leftwards, away from the unit.
  r.text = kit.label(plate, "Value", "0", {Anchor::Left, {6, 0}, {78, 48}}, 34, Color::white(),
                     sb::render::HAlign::Right);
  kit.label(plate, "Unit", "km/h", {Anchor::Right, {-8, -3}, {54, 30}}, 18, fe::colors::kGold,
            sb::render::HAlign::Left);
}

void ringFeedback(Object canvas, const std::vector<Object>& levels) {
  Object o = fe::node(canvas, "RingFlash", fe::fill());
  auto& f = o.add<RingFeedback>();
  for (const Object& level : levels)
    for (Object m : ringMarkers(level)) f.markers.push_back(m);
  auto& img = gameui::kit().image(o, "Tint", fe::fill(), Color::rgb8(120, 240, 255, 0), {}, false);
  f.flash = img;
  // Only the Tint child is switched off; RingFlash, which carries the RingFeedback, stays active.
  img.object().setActive(false);
}

sb::ui::Label& cardLine(Object card, const std::string& name, const std::string& text, float y,
                        float size) {
  return gameui::kit().label(card, name, text,
                             {Anchor::Top, {0, y}, {gameui::kCardSize.x - 40, 34}}, size);
}

LevelSummary& summary(Object clearPanel, Object clearCard, Object failPanel, Object failCard) {
  auto& s = Object::create("LevelSummary").add<LevelSummary>();
  auto& kit = gameui::kit();
  s.clearPanel = clearPanel;
  s.timeText = cardLine(clearCard, "Time", "TIME  0:00.00", -76, 26);
  s.bestText = cardLine(clearCard, "Best", "", -108, 20);
  s.bestText->color = Color::rgb8(170, 220, 240);
  s.bestText.object().setActive(false);
  // A gold tag in the card's top right corner, clear of the centred title.
  Object badge = fe::node(clearCard, "NewBest", {Anchor::TopRight, {-16, -16}, {124, 34}});
  kit.image(badge, "Gold", fe::fill(), fe::colors::kGold, fe::roundedTexture());
  kit.label(badge, "Text", "NEW BEST", fe::fill(), 18, fe::colors::kInk);
  badge.setActive(false);
  s.newBestBadge = badge;
  Object row = fe::node(clearCard, "Reward", {Anchor::Top, {0, -138}, {240, 56}});
  kit.image(row, "Coin", {Anchor::Left, {10, 0}, {48, 48}}, Color::white(), fe::coinTexture());
  s.rewardText = kit.label(row, "Amount", "+0", {Anchor::Left, {68, 0}, {170, 56}}, 42,
                           fe::colors::kGold, sb::render::HAlign::Left);
  s.rewardRow = row;
  s.rewardNote = cardLine(clearCard, "Note", "Cleared before: no coins this time.", -148, 20);
  s.rewardNote.object().setActive(false);
  s.failPanel = failPanel;
  if (failCard) s.failReason = cardLine(failCard, "Reason", "", -96, 24);
  return s;
}

Ghosts ghosts(const std::string& scene, const char* levelKey, const std::vector<Object>& cars,
              const std::vector<Object>& levels) {
  Object root = Object::create("Ghosts");
  auto& rec = root.add<GhostRecorder>();
  auto& car = root.add<GhostCar>();
  rec.sceneName = car.sceneName = scene;
  rec.levelKey = car.levelKey = levelKey;
  for (Object c : cars) {
    rec.cars.push_back(c);
    car.cars.push_back(c);
  }
  for (Object l : levels) {
    rec.levels.push_back(l);
    car.levels.push_back(l);
  }
  car.ghostLayer = layers::kGhost;
  return {rec, car};
}

void ghostGap(const Ghosts& g, Object canvas) {
  // Under the pause button: the middle of the top is where the road runs ahead,
  // and the ghost with it.
  Object plate = gameui::hudPlate(canvas, "Ghost", {Anchor::TopRight, {-12, -74}, {190, 44}});
  auto& kit = gameui::kit();
  kit.label(plate, "Caption", "GHOST", {Anchor::Left, {10, 0}, {70, 36}}, 16, fe::colors::kGold,
            sb::render::HAlign::Left);
  g.car->gapText = kit.label(plate, "Gap", "+0.00", {Anchor::Right, {-10, 0}, {100, 36}}, 26,
                             Color::white(), sb::render::HAlign::Right);
  g.car->gapPlate = plate;
  plate.setActive(false);
}

void pauseKey(sb::ui::Button& pause, Object pausePanel, sb::ui::Button& resume,
              const std::vector<Object>& otherPanels) {
  auto& k = Object::create("PauseKey").add<PauseKey>();
  k.pauseButton = pause;
  k.pausePanel = pausePanel;
  k.resumeButton = resume;
  k.otherPanels = otherPanels;
}

}  // namespace seabed::gamehud
