/*
 * Holds one host handle for all callers and binds it when it is first needed.
 */
#include "kit/core/android_java_class_helper.h"

#include "kit/core/lm_constant.h"

namespace kit {

std::shared_ptr<AndroidHost> AndroidJavaClassHelper::_instance;

std::shared_ptr<AndroidHost> AndroidJavaClassHelper::Instance() {
  // A failed bind leaves null stored, so the next call tries again.
  if (!_instance) _instance = AndroidHost::bind(LmConstant::JniClassName);
  return _instance;
}

void AndroidJavaClassHelper::setInstance(std::shared_ptr<AndroidHost> host) {
  _instance = std::move(host);
}

}  // namespace kit
