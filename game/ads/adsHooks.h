// `ads`: an ad component with no behaviour. Its creation and frame hooks are
// empty and `bannerads` looks at the loaded scene's build index and places no
// advert for any of them; the class-wide `instance` is never set. Kept so scenes
// that carry it load, and as the place where per-scene banners would go.
#pragma once

#include "engine/core/Core.h"

namespace seabed {

class ads : public sb::Component {
  SB_COMPONENT(ads)

 public:
  static sb::Instance<ads> instance;  // nothing sets it

  // Reads the build index of the loaded scene; takes no action for 0, 1 or any other.
  void bannerads();

  void onCreate() override;
  void onFrame() override;
};

}  // namespace seabed
