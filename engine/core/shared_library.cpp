/*
 * Loads a library through dlopen on first demand and looks up symbols in it.
 */
#include "engine/core/shared_library.h"

#include <dlfcn.h>

#include "engine/core/log.h"

namespace fl {

bool SharedLibrary::open() {
  // call_once also remembers a failure: later calls neither retry nor log the open error again,
  // they just return false.
  std::call_once(once_, [this] {
    handle_ = ::dlopen(file_.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
      const char* why = ::dlerror();
      log::error("Cannot load " + file_ + ": " + (why ? why : "unknown reason"));
    }
  });
  return handle_ != nullptr;
}

void* SharedLibrary::symbol(const char* name) {
  if (!open()) return nullptr;
  void* at = ::dlsym(handle_, name);
  if (!at) log::error(file_ + " has no " + name + "; the call is skipped");
  return at;
}

}  // namespace fl
