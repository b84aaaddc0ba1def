#include "kit/core/android_java_class_helper.h"

#include "kit/core/lm_constant.h"

namespace flushline {

std::shared_ptr<fl::AndroidHost> AndroidJavaClassHelper::_instance;

std::shared_ptr<fl::AndroidHost> AndroidJavaClassHelper::Instance() {
  if (!_instance) _instance = fl::android_host::bind(LmConstant::JniClassName);
  return _instance;
}

void AndroidJavaClassHelper::setInstance(std::shared_ptr<fl::AndroidHost> host) {
  _instance = std::move(host);
}

}  // namespace flushline
