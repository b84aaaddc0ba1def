#pragma once
// Gzip for the served files the HTTP library leaves as they are (the WebAssembly module and the
// asset bundles): a client that accepts gzip gets them compressed when that makes them at least
// a fiftieth smaller (a bundle of already deflated entries is sent as it is). Each file is
// compressed once and kept until its content changes.
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace flushline::tools {

/// The gzip stream of `data` (zlib's default level).
std::string gzipOf(std::string_view data);

/// True when an Accept-Encoding header value takes gzip ("gzip", "x-gzip" or "*", without
/// q=0).
bool acceptsGzip(std::string_view acceptEncoding);

class GzipFiles {
 public:
  /// The gzip form of `body`, the content served at `path`, or null when gzip would save less
  /// than a fiftieth. Thread-safe.
  std::shared_ptr<const std::string> compressed(const std::string& path, const std::string& body);

 private:
  struct Entry {
    std::string body;
    std::shared_ptr<const std::string> gzip;
  };
  std::mutex mutex_;
  std::map<std::string, Entry> entries_;
};

}  // namespace flushline::tools
