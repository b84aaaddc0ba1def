// An address's origin through libcurl's URL parser (the desktop back end).
#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>

#include "engine/net/url_origin.h"

namespace fl {
namespace {
// Gives one part in lower case, so that origins differing only in letter case compare equal; a
// part that can't be read gives an empty string.
std::string part(CURLU* url, CURLUPart which, unsigned flags) {
  char* text = nullptr;
  if (curl_url_get(url, which, &text, flags) != CURLUE_OK) return {};
  std::string out = text;
  // libcurl allocated the text, so it is copied first and then released with curl_free.
  curl_free(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}
}  // namespace

UrlOrigin urlOrigin(const std::string& text) {
  std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> url(curl_url(), &curl_url_cleanup);
  UrlOrigin o;
  if (!url || curl_url_set(url.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK) return o;
  o.scheme = part(url.get(), CURLUPART_SCHEME, 0);
  o.host = part(url.get(), CURLUPART_HOST, 0);
  // An https address without a port gives "443" here, equal to one that spells it out.
  o.port = part(url.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT);
  o.valid = !o.scheme.empty() && !o.host.empty();
  return o;
}

}  // namespace fl
