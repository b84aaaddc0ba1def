// An address's origin through the JavaScript URL parser (the web build: the browser's, or
// Node's when the unit tests run there).
#include <emscripten.h>

#include <string>

#include "engine/net/url_origin.h"

namespace fl {
namespace {
// Writes "scheme host port" (lower case, the default port filled in) to `out`; false when
// `text` is no absolute address with a host (or its origin does not fit).
EM_JS(int, flushline_url_origin, (const char* text, char* out, int size), {
  var url;
  try {
    url = new URL(UTF8ToString(text));
  } catch (e) {
    return 0;
  }
  var scheme = url.protocol.slice(0, -1).toLowerCase();
  var port = url.port || ({http : "80", https : "443"})[scheme] || "";
  if (!url.hostname) return 0;
  var origin = scheme + " " + url.hostname.toLowerCase() + " " + port;
  if (lengthBytesUTF8(origin) + 1 > size) return 0;
  stringToUTF8(origin, out, size);
  return 1;
});
}  // namespace

UrlOrigin urlOrigin(const std::string& text) {
  UrlOrigin o;
  char parts[600];
  if (!flushline_url_origin(text.c_str(), parts, sizeof parts)) return o;
  std::string s = parts;
  size_t a = s.find(' '), b = s.find(' ', a + 1);
  o.scheme = s.substr(0, a);
  o.host = s.substr(a + 1, b - a - 1);
  o.port = s.substr(b + 1);
  o.valid = !o.scheme.empty() && !o.host.empty();
  return o;
}

}  // namespace fl
