#pragma once
// The origin of an address (scheme, host and port, lower case, the port filled in for http and
// https), read by the platform's own URL parser: libcurl's on the desktop, the browser's (or
// Node's) URL in the web build. Private to engine/net.
#include <string>

namespace fl {

struct UrlOrigin {
  std::string scheme, host, port;
  /// False when `text` is no absolute address with a host.
  bool valid = false;
};

UrlOrigin urlOrigin(const std::string& text);

}  // namespace fl
