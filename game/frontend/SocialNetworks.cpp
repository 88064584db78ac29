/*
 * Shares in three dependent steps: find the plugin class, ask it for its instance, then hand that
 * instance the joined text.
 */
#include "game/frontend/SocialNetworks.h"

namespace seabed {

sb::share::PlatformClass SocialNetworks::pluginClass;
sb::share::PlatformObject SocialNetworks::jObject;

void SocialNetworks::ShareURL(const std::string& title, const std::string& url) {
  pluginClass = sb::share::PlatformClass::find(sb::share::kShareClassName);
  jObject = pluginClass.callStatic("instance");
  jObject.call("ShareOnClick", {title + "\n" + url});
}

}  // namespace seabed
