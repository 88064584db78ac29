// Hands a share text to the phone's sharing plugin, for both main menus.
#pragma once

#include <string>

#include "engine/share/Share.h"

namespace seabed {

class SocialNetworks {
 public:
  // The plugin's class and instance, looked up again on every share.
  static sb::share::PlatformClass pluginClass;
  static sb::share::PlatformObject jObject;

  // Offers "title\nurl" for sharing through the plugin class
  // "com.myplugin.test.ShareClass": its static "instance", then "ShareOnClick".
  // Nothing comes back; a missing plugin only writes its log line.
  static void ShareURL(const std::string& title, const std::string& url);
};

}  // namespace seabed
