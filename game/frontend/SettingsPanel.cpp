#include "game/frontend/SettingsPanel.h"

#include "engine/prefs/Prefs.h"
#include "game/state/ControlModes.h"
#include "game/state/Keys.h"

namespace seabed {

namespace {
void chooseMode(int code) {
  // A code without a mode in the first set is dropped, so nothing is applied.
  if (auto m = controlMode(ScreenSet::First, code)) applyControlMode(*m);
}
// Takes the button of the current choice out of use and frees the others; an unset reference is
// skipped.
void lit(const sb::Ref<sb::ui::Button>& b, bool chosen) {
  if (b) b->interactable = !chosen;
}
}  // namespace

SB_REFLECT(SettingsPanel) {
  r.field("soundOn_btn", &SettingsPanel::soundOn_btn)
      .field("soundOff_btn", &SettingsPanel::soundOff_btn)
      .field("tilt_btn", &SettingsPanel::tilt_btn)
      .field("wheel_btn", &SettingsPanel::wheel_btn)
      .field("buttons_btn", &SettingsPanel::buttons_btn)
      .field("ghostsOn_btn", &SettingsPanel::ghostsOn_btn)
      .field("ghostsOff_btn", &SettingsPanel::ghostsOff_btn);
  r.op("soundOn", &SettingsPanel::soundOn)
      .op("soundOff", &SettingsPanel::soundOff)
      .op("tilt", &SettingsPanel::tilt)
      .op("wheel", &SettingsPanel::wheel)
      .op("buttons", &SettingsPanel::buttons)
      .op("ghostsOn", &SettingsPanel::ghostsOn)
      .op("ghostsOff", &SettingsPanel::ghostsOff);
}

void SettingsPanel::soundOn() {
  sb::prefs::setInt(keys::kAudio, 0);
}
void SettingsPanel::soundOff() {
  sb::prefs::setInt(keys::kAudio, 1);
}
void SettingsPanel::tilt() {
  chooseMode(0);
}
void SettingsPanel::wheel() {
  chooseMode(1);
}
void SettingsPanel::buttons() {
  chooseMode(2);
}

void SettingsPanel::ghostsOn() {
  sb::prefs::setInt(keys::kGhosts, keys::kGhostsOn);
}
void SettingsPanel::ghostsOff() {
  sb::prefs::setInt(keys::kGhosts, keys::kGhostsOff);
}

void SettingsPanel::onFrame() {
  const int audio = sb::prefs::getInt(keys::kAudio);
  if (audio == 0 || audio == 1) {
    lit(soundOn_btn, audio == 0);
    lit(soundOff_btn, audio == 1);
  }
  const int mode = sb::prefs::getInt(keys::kControls);
  if (mode >= 0 && mode <= 2) {
    lit(tilt_btn, mode == 0);
    lit(wheel_btn, mode == 1);
    lit(buttons_btn, mode == 2);
  }
  const bool ghosts = sb::prefs::getInt(keys::kGhosts) != keys::kGhostsOff;
  lit(ghostsOn_btn, ghosts);
  lit(ghostsOff_btn, !ghosts);
}

}  // namespace seabed
