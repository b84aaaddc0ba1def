#pragma once
// AndroidJavaClassHelper: the kit's one shared handle to the Android host class
// (LmConstant::JniClassName), bound on first use.
#include <memory>

#include "kit/core/android_host.h"

namespace kit {

class AndroidJavaClassHelper {
 public:
  /// The stored handle; the first read binds the host class. Null (error logged) where no
  /// host bridge exists: read it only on Android.
  static std::shared_ptr<AndroidHost> Instance();
  /// Replaces the stored handle (null forgets it; the next read binds again).
  static void setInstance(std::shared_ptr<AndroidHost> host);

 private:
  static std::shared_ptr<AndroidHost> _instance;
};

}  // namespace kit
