/*
 * Follows a borrowed pointer unchecked once one is set, so a platform must be uninstalled before
 * it is destroyed.
 */
#include "ads/AdPlatform.h"

#include "ads/AdPlatformNull.h"

namespace snow {

namespace {

AdPlatformNull& nullPlatform() {
  static AdPlatformNull platform;
  return platform;
}

AdPlatform* installed = nullptr;

}  // namespace

AdPlatform& AdPlatform::instance() { return installed ? *installed : nullPlatform(); }

void AdPlatform::install(AdPlatform* platform) { installed = platform; }

}  // namespace snow
