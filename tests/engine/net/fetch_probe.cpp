// A page for the browser test of the web transport (tests/web/fetch_test.js): JavaScript starts
// web requests through it and reads how they ended, while the page's animation frames poll the
// transport as the game's frames do.
//   Module.ccall('fetch_probe_start', 'number', ['string', 'number', 'number', 'number'],
//                [url, stallSeconds, stallBytes, crossOriginRedirects])  -> id
//   Module.ccall('fetch_probe_result', 'string', ['number'], [id])
//       -> '' while running, else {"status":..,"error":"..","body":".."} as JSON
#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/web_request.h"
#include "engine/net/web_transport.h"

namespace {
std::vector<std::shared_ptr<fl::WebRequest>>& requests() {
  static std::vector<std::shared_ptr<fl::WebRequest>> all;
  return all;
}

std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      out += escaped;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}
}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE int fetch_probe_start(const char* url, double stallSeconds,
                                                      int stallBytes, int crossOrigin) {
  fl::WebRequestOptions options;
  options.stallSeconds = static_cast<float>(stallSeconds);
  options.stallBytes = stallBytes;
  options.crossOriginRedirects = crossOrigin != 0;
  requests().push_back(fl::WebRequest::get(url, options));
  return static_cast<int>(requests().size()) - 1;
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* fetch_probe_result(int id) {
  static std::string text;
  text.clear();
  if (id < 0 || id >= static_cast<int>(requests().size())) return "";
  const fl::WebRequest& r = *requests()[id];
  if (!r.done()) return "";
  text = "{\"status\":" + std::to_string(r.statusCode()) + ",\"error\":" + quoted(r.error()) +
         ",\"body\":" + quoted(r.body()) + "}";
  return text.c_str();
}

int main() {
  emscripten_set_main_loop([] { fl::WebTransport::current()->poll(); }, 0, false);
  return 0;
}
