#pragma once
// SharedLibrary: a system library opened the first time one of its functions is asked for, so
// that the program starts without mapping and relocating libraries it may never call (the web
// transport without the service kit, the mixer on its own thread). Desktop builds only.
#include <mutex>
#include <string>

namespace fl {

class SharedLibrary {
 public:
  /// `file`: the library's run-time name ("libcurl.so.4"). Nothing is opened yet.
  explicit SharedLibrary(std::string file) : file_(std::move(file)) {}
  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;

  /// Opens the library once (from any thread); false, with one error line, when it cannot.
  bool open();
  /// The address of the named symbol; null, with an error line, when the library cannot be
  /// opened or does not have it.
  void* symbol(const char* name);
  /// The named function as a pointer of the declared type `F` (e.g. decltype(curl_easy_init)).
  template <typename F>
  F* function(const char* name) {
    return reinterpret_cast<F*>(symbol(name));
  }

 private:
  std::string file_;
  std::once_flag once_;
  void* handle_ = nullptr;
};

}  // namespace fl
