#include "engine/net/redirect_policy.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>

namespace fl {
namespace {
struct Origin {
  std::string scheme, host, port;
  bool valid = false;
};

std::string part(CURLU* url, CURLUPart which, unsigned flags) {
  char* text = nullptr;
  if (curl_url_get(url, which, &text, flags) != CURLUE_OK) return {};
  std::string out = text;
  curl_free(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

Origin originOf(const std::string& text) {
  std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> url(curl_url(), &curl_url_cleanup);
  Origin o;
  if (!url || curl_url_set(url.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK) return o;
  o.scheme = part(url.get(), CURLUPART_SCHEME, 0);
  o.host = part(url.get(), CURLUPART_HOST, 0);
  o.port = part(url.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT);
  o.valid = !o.scheme.empty() && !o.host.empty();
  return o;
}
}  // namespace

std::string redirectRefusal(const std::string& from, const std::string& to, bool crossOrigin) {
  Origin a = originOf(from), b = originOf(to);
  if (!b.valid) return "not a usable address";
  if (b.scheme != "http" && b.scheme != "https") return "not http or https";
  if (a.scheme == "https" && b.scheme != "https") return "from https to http";
  if (!crossOrigin && (a.scheme != b.scheme || a.host != b.host || a.port != b.port))
    return "another origin";
  return {};
}

}  // namespace fl
