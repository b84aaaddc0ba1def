/*
 * Gathers the platforms' profiles into one fixed list and searches it in order, by platform or by
 * option name. A miss by platform falls back to the editor's profile, a miss by name gives null.
 */
#include "kit/platform/platform_profile.h"

namespace kit {

// One line per platform, here and in the list below.
const PlatformProfile& editorProfile();
const PlatformProfile& androidProfile();
const PlatformProfile& wechatProfile();

std::span<const PlatformProfile* const> allPlatformProfiles() {
  // Static because the returned span only views this array.
  static const PlatformProfile* const profiles[] = {
      &editorProfile(),
      &androidProfile(),
      &wechatProfile(),
  };
  return profiles;
}

const PlatformProfile& platformProfile(fl::RuntimePlatform platform) {
  for (const PlatformProfile* profile : allPlatformProfiles())
    if (profile->platform == platform) return *profile;
  return editorProfile();
}

const PlatformProfile& currentPlatformProfile() {
  return platformProfile(fl::application::platform());
}

// The comparison is exact: "android" matches, "Android" gives null.
const PlatformProfile* platformProfileNamed(std::string_view name) {
  for (const PlatformProfile* profile : allPlatformProfiles())
    if (profile->optionName == name) return profile;
  return nullptr;
}

}  // namespace kit
